// SPDX-License-Identifier: MIT
#pragma once
#include <string_view>

#include "engine/scene/FrameStep.h"

namespace engine {

// A per-scene piece of the engine (the physics world, the navigation mesh, the animation system, the camera
// rig, sound, the on-screen controls' input). A scene makes each kind on first use (Scene::System<T>()) and
// drops them all when it is cleared for a load, so every scene gets a world of its own.
//
// A system states the frame steps it takes part in; the frame calls it in each of them, whenever it was made.
// Systems that share a step run in the order of their names, so no order depends on which was made first.
class SceneSystem {
public:
    virtual ~SceneSystem() = default;
    // The system's kind, for the order within a step and for log lines ("physics world").
    virtual std::string_view Name() const = 0;
    // The frame steps this system takes part in; asked once, when the scene makes it.
    virtual FrameSteps Steps() const = 0;
    // Runs once a frame in each of Steps().
    virtual void OnFrameStep(FrameStep step) = 0;
    // Runs once, after the whole scene is loaded and created (content built, OnCreate called), before its
    // first frame. The navigation mesh is built here.
    virtual void OnSceneLoaded() {}
};

}  // namespace engine
