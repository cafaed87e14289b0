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
// main camera hears from where the camera is this frame): the listener takes its node's pose, the music gives
// way to the sounds that ask for it, every live source pushes its changed fields and position, the null device
// mixes the frame's time, and one-shots that have finished go. Made by the first audio component or one-shot
// of a scene; on creation it takes in the live sources and listeners already there (those kept across a load).
//
// Ducking: each playing sound whose clip asks the music to give way (its duckMusic, in dB) does so in
// proportion to how loud it is heard (its volume times its distance gain at the listener, up to 1); the
// deepest ask wins. The music falls toward it quickly (mix::kDuckAttack) and comes back slowly
// (mix::kDuckRelease) once the sound has ended, in real time like the rest of sound.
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
    // How far the music is lowered now, in dB (0: not at all), and as a gain.
    float MusicDuckDb() const { return _musicDuckDb; }
    float MusicGain() const;
    // The level `source` reaches the listener at: its volume times its distance gain (3D).
    float HeardGain(const AudioSource& source) const;

    std::string_view Name() const override { return "audio"; }
    FrameSteps Steps() const override { return {FrameStep::Audio}; }
    void OnFrameStep(FrameStep step) override;

private:
    // Moves the music's duck toward what the playing sounds ask for, over `seconds`.
    void Duck(float seconds);

    Scene& _scene;                            // the scene this serves
    std::vector<AudioSource*> _sources;       // live sources, in the order they became live
    std::vector<AudioListener*> _listeners;   // live listeners, in creation order
    std::vector<Ref<AudioSource>> _oneShots;  // one-shot sources waiting for their end
    float _musicDuckDb = 0.0f;                // how far the music is lowered now, dB
};

}  // namespace engine
