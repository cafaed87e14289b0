// SPDX-License-Identifier: MIT
#pragma once
#include <optional>

#include "engine/scene/Component.h"

namespace engine {

class FieldTable;

// The scene's physics settings, on any node (one per scene), given to the scene's physics world when the
// component is created. Without one the world's defaults serve.
//
// Scene keys:
//   killFloor  number  the height below which a body or a mover has fallen out of the world, units
//                      = PhysicsWorld::kKillFloorDepth (10) below the lowest static collider
// Dumped, the kill floor reads as the world has it (the automatic one when the scene sets none).
class PhysicsSettings final : public Component {
public:
    std::optional<float> killFloor;  // units; none: the world places it below its static geometry

    static const FieldTable& Fields();

protected:
    void OnCreate() override;
};

}  // namespace engine
