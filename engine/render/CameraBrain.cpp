// SPDX-License-Identifier: MIT
#include "engine/render/CameraBrain.h"

#include "engine/render/Camera.h"
#include "engine/render/CameraRig.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {
// Ease in and out: starts and ends at rest.
float EaseInOut(float t) {
    // The slope is 0 at both ends; t = 0.25 gives 0.0625 * 2.5 = 0.15625. It needs t within 0..1,
    // which Step() ensures with Clamp01.
    return t * t * (3.0f - 2.0f * t);
}

// Position and field of view mix linearly; glm::slerp turns the rotation along the shorter arc.
CameraPose Mix(const CameraPose& a, const CameraPose& b, float t) {
    return {glm::mix(a.position, b.position, t), glm::slerp(a.rotation, b.rotation, t),
            glm::mix(a.fieldOfView, b.fieldOfView, t)};
}

// Blends that land within this of their length count as done: the sum of frame steps is not exact.
constexpr float kBlendEpsilon = 1e-4f;
}  // namespace

const FieldTable& CameraBrain::Fields() {
    static const FieldTable table = FieldTable::Of<CameraBrain>()
                                        .Config("defaultBlend", &CameraBrain::defaultBlend)
                                        .Unit("s")
                                        .State("activeCamera", &CameraBrain::activeCamera)
                                        .State("isBlending", &CameraBrain::isBlending)
                                        .State("blendElapsed", &CameraBrain::blendElapsed)
                                        .State("blendDuration", &CameraBrain::blendDuration)
                                        .Build();
    return table;
}

void CameraBrain::OnCreate() {
    // The rig is what calls Step() on live brains in the camera step.
    GetScene().System<CameraRig>();
}

void CameraBrain::Step(const std::vector<VirtualCamera*>& cameras, float deltaTime) {
    VirtualCamera* best = nullptr;
    for (VirtualCamera* camera : cameras) {
        // The strict comparison keeps the first among equals: priorities 10, 20, 20 pick the
        // second camera.
        if (!best || camera->priority > best->priority) best = camera;
    }
    // With no candidates the node keeps its last pose and a running blend pauses.
    if (!best) return;

    if (best != activeCamera.Get()) {
        // The first camera shown has no earlier view to blend from, so it is a cut as well.
        if (!_hasOutput || defaultBlend <= 0.0f) {
            isBlending = false;
        } else {
            // Must read isBlending and activeCamera before both are overwritten below. An
            // interrupted blend leaves no camera to follow, so its start stays frozen at _from.
            _fromCamera = isBlending ? nullptr : activeCamera.Get();
            _from = _output;
            isBlending = true;
            blendElapsed = 0.0f;
            blendDuration = defaultBlend;
        }
        activeCamera = best;
    } else if (isBlending) {
        // Time is added only from the frame after a switch, so a new blend begins exactly at its
        // start view.
        blendElapsed += deltaTime;
    }

    // A 2 s blend ends once about 1.9999 s have passed, and this frame then shows the new camera's
    // pose unmixed.
    if (isBlending && blendElapsed >= blendDuration - kBlendEpsilon) isBlending = false;
    if (isBlending) {
        const VirtualCamera* from = _fromCamera.Get();
        const CameraPose start = from && from->IsLive() ? from->state : _from;
        _output = Mix(start, best->state, EaseInOut(Clamp01(blendElapsed / blendDuration)));
    } else {
        _output = best->state;
    }
    _hasOutput = true;

    GetTransform().SetPositionAndRotation(_output.position, _output.rotation);
    if (Camera* camera = GetComponent<Camera>()) camera->fieldOfView = _output.fieldOfView;
}

}  // namespace engine
