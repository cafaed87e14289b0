// SPDX-License-Identifier: MIT
#include "engine/render/CameraRig.h"

#include "engine/core/Time.h"
#include "engine/render/CameraBrain.h"
#include "engine/render/VirtualCamera.h"
#include "engine/scene/Scene.h"

namespace engine {

// Runs the camera step in two passes over the scene: live virtual cameras are updated and
// collected in FindAll order, then live brains choose from that list, after the updates and with
// the same frame time.
void CameraRig::OnFrameStep(FrameStep /*step*/) {
    const float dt = Time::DeltaTime();
    std::vector<VirtualCamera*> cameras;
    for (VirtualCamera* camera : _scene->FindAll<VirtualCamera>()) {
        if (!camera->IsLive()) continue;
        _scene->Call(*camera, "the camera step", [&] { camera->UpdateState(dt); });
        cameras.push_back(camera);
    }
    for (CameraBrain* brain : _scene->FindAll<CameraBrain>()) {
        if (brain->IsLive()) _scene->Call(*brain, "the camera step", [&] { brain->Step(cameras, dt); });
    }
}

}  // namespace engine
