// SPDX-License-Identifier: MIT
#pragma once
#include "engine/core/Ref.h"
#include "engine/render/CameraPose.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldTable.h"

namespace engine {

class Node;

// A camera position the rig can show. The brain on the main camera shows the live virtual camera of
// highest priority and blends into a new one. With a follow target the camera stands at the target with
// the offset in the target's frame and takes the target's rotation (the cat's eyes); without one it stays
// where its node is. A CameraNoise on the same node shakes it.
class VirtualCamera final : public Component {
public:
    int priority = 10;          // the rig shows the highest
    Ref<Node> follow;           // target to stand at (optional)
    Vec3 followOffset{0.0f};    // offset in the target's frame
    float fieldOfView = 60.0f;  // vertical

    CameraPose state;  // the pose computed this frame, noise included; run-time state

    static const FieldTable& Fields();

    // Places the camera for this frame: moves the node onto the follow target and adds the noise of a
    // CameraNoise on the node (advanced by `deltaTime`). The rig calls it once a frame at the camera step.
    void UpdateState(float deltaTime);
    // Where the camera stands without noise.
    CameraPose BasePose() const;
};

}  // namespace engine
