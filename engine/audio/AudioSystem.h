// SPDX-License-Identifier: MIT
#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/SceneSystem.h"

namespace engine {

class Scene;
class AudioSource;
class AudioListener;

// The scene's part of sound, in the frame's Audio step (after the Camera rig step, so the listener on the
// main camera hears from where the camera is this frame): the listener takes its node's pose, every live
// source pushes its changed fields and position, the null device mixes the frame's time, and one-shots that
// have finished go. Made by the first audio component or one-shot of a scene; on creation it takes in the
// live sources and listeners already there (those kept across a load).
class AudioSystem final : public SceneSystem {
public:
    explicit AudioSystem(Scene& scene);
    ~AudioSystem() override = default;

    void Add(AudioSource& source);
    void Remove(AudioSource& source);
    void Add(AudioListener& listener);
    void Remove(AudioListener& listener);
    // The node of `source` goes once its clip has ended.
    void AddOneShot(AudioSource& source);

    // The listener in effect (the first made that is live), or null.
    AudioListener* Listener() const;

    std::string_view Name() const override { return "audio"; }
    FrameSteps Steps() const override { return {FrameStep::Audio}; }
    void OnFrameStep(FrameStep step) override;

private:
    Scene& _scene;                            // the scene this serves
    std::vector<AudioSource*> _sources;       // live sources, in the order they became live
    std::vector<AudioListener*> _listeners;   // live listeners, in creation order
    std::vector<Ref<AudioSource>> _oneShots;  // one-shot sources waiting for their end
};

}  // namespace engine
