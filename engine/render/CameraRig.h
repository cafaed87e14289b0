// SPDX-License-Identifier: MIT
#pragma once
#include "engine/scene/SceneSystem.h"

namespace engine {

class Scene;

// The scene's camera step (frame step 10): places every live virtual camera, then lets each live brain
// show the winner on its main camera. Made by the first brain of a scene.
class CameraRig final : public SceneSystem {
public:
    explicit CameraRig(Scene& scene) : _scene(&scene) {}
    void OnFramePhase(FramePhase phase) override;

private:
    Scene* _scene;  // the scene whose cameras it moves
};

}  // namespace engine
