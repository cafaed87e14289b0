// SPDX-License-Identifier: MIT
#pragma once
#include <vector>

#include "engine/scene/SceneSystem.h"

namespace engine {

class Animator;
class Scene;

// The scene's animation: in the frame's Animation step it runs every live Animator once, in creation order,
// with the frame's game time. Animators join when they become live and leave when they stop.
class AnimationSystem final : public SceneSystem {
public:
    explicit AnimationSystem(Scene& scene) : _scene(scene) {}

    std::string_view Name() const override { return "animation"; }
    FrameSteps Steps() const override { return {FrameStep::Animation}; }
    void OnFrameStep(FrameStep step) override;
    // One animation step of every live animator (the frame's Animation step; benchmarks call it directly).
    void Animate(float deltaTime);

    void Add(Animator& animator);
    void Remove(Animator& animator);
    const std::vector<Animator*>& Animators() const { return _animators; }

private:
    Scene& _scene;
    std::vector<Animator*> _animators;  // live animators by creation order; null where one left mid-step
    std::vector<Animator*> _joining;    // animators that became live during a step, added after it
    bool _running = false;              // inside Animate: removals leave a null to sweep afterwards
    bool _sweep = false;                // a null waits to be swept
};

}  // namespace engine
