// SPDX-License-Identifier: MIT
#include "engine/render/VirtualCamera.h"

#include "engine/render/CameraNoise.h"
#include "engine/scene/Node.h"

namespace engine {

// Works out where a virtual camera stands each frame and publishes the result in `state`.
// UpdateState takes the steady pose from BasePose, moves the node there when it follows a target,
// then lays the noise over the pose alone. The field table exposes the settings and the computed
// pose by name.
const FieldTable& VirtualCamera::Fields() {
    static const FieldTable table =
        FieldTable::Of<VirtualCamera>()
            .Config("priority", &VirtualCamera::priority)
            .Config("follow", &VirtualCamera::follow)
            .Config("followOffset", &VirtualCamera::followOffset)
            .Unit("units")
            .Config("fieldOfView", &VirtualCamera::fieldOfView)
            .Unit("degrees")
            .Property<Vec3>(
                "statePosition", [](const VirtualCamera& c) { return c.state.position; }, nullptr)
            .Property<Quat>(
                "stateRotation", [](const VirtualCamera& c) { return c.state.rotation; }, nullptr)
            .Build();
    return table;
}

CameraPose VirtualCamera::BasePose() const {
    const Transform& own = GetTransform();
    CameraPose pose{own.Position(), own.Rotation(), fieldOfView};
    if (const Node* target = follow.Get()) {
        const Transform& t = target->GetTransform();
        // The offset turns with the target: for a target turned 180 degrees about y, (0, 0, 1)
        // lands at z - 1.
        pose.position = t.Position() + t.Rotation() * followOffset;
        pose.rotation = t.Rotation();
    }
    return pose;
}

void VirtualCamera::UpdateState(float deltaTime) {
    CameraPose pose = BasePose();
    // A following camera's node goes with its target, so that its transform tells where it looks.
    if (follow.Get()) GetTransform().SetPositionAndRotation(pose.position, pose.rotation);
    // Noise goes into `state` and never into the transform; otherwise a camera without a target
    // would start the next frame from the shaken pose and drift.
    if (CameraNoise* noise = GetComponent<CameraNoise>(); noise && noise->IsLive()) {
        const CameraNoise::Offset shake = noise->Advance(deltaTime);
        // The shift is along the camera's unshaken axes, so it must come before the rotation
        // changes.
        pose.position += pose.rotation * shake.position;
        pose.rotation = pose.rotation * EulerDegrees(shake.rotationDegrees);
    }
    state = pose;
}

}  // namespace engine
