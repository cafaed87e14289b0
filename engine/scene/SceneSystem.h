// SPDX-License-Identifier: MIT
#pragma once

namespace engine {

// The engine-owned steps of the frame that a scene system can take part in, in frame order.
enum class FramePhase {
    Input,       // steps 1-2, once the input state is built and time advanced: on-screen controls read fingers
    Physics,     // step 3: fixed physics steps and contact events
    Navigation,  // step 7: agents advance along their paths
    Animation,   // step 8: state machines, target matching, IK pass, poses
    Camera,      // step 10: the camera rig places the main camera
    Render,      // step 11: windowed runs only
};

// A per-scene piece of the engine (the physics world, the navigation mesh, the animation system, the camera
// rig). A scene makes each kind on first use (Scene::System<T>()) and drops them all when it is cleared for a
// load, so every scene gets a world of its own.
class SceneSystem {
public:
    virtual ~SceneSystem() = default;
    // Runs once a frame for each phase, in the frame's order.
    virtual void OnFramePhase(FramePhase /*phase*/) {}
    // Runs once a frame, after the whole scene is loaded and created (content built, OnCreate called), before
    // its first frame. The navigation mesh is built here.
    virtual void OnSceneLoaded() {}
};

}  // namespace engine
