// SPDX-License-Identifier: MIT
#pragma once
#include <optional>

#include "engine/scene/Component.h"

namespace engine {

class FieldTable;

// The scene's physics settings, on any node (one per scene), given to the scene's physics world when the
// component is created. Without one the world's defaults serve.
//
// Dumped, the kill floor reads as the world has it (the automatic one when the scene sets none).
class PhysicsSettings final : public Component {
public:
    std::optional<float> killFloor;  // the height a body or mover has fallen out of the world below; none:
                                     // PhysicsWorld::kKillFloorDepth below the lowest static collider

    static const FieldTable& Fields();

protected:
    void OnCreate() override;
};

}  // namespace engine
