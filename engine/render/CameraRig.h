// SPDX-License-Identifier: MIT
#pragma once
#include "engine/scene/SceneSystem.h"

namespace engine {

class Scene;

// The scene's part of the frame's Camera rig step: places every live virtual camera, then lets each live
// brain show the winner on its main camera. Made by the first brain of a scene.
class CameraRig final : public SceneSystem {
public:
    explicit CameraRig(Scene& scene) : _scene(&scene) {}
    std::string_view Name() const override { return "camera rig"; }
    FrameSteps Steps() const override { return {FrameStep::Camera}; }
    void OnFrameStep(FrameStep step) override;

private:
    Scene* _scene;  // the scene whose cameras it moves
};

}  // namespace engine
