// SPDX-License-Identifier: MIT
#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// A box collider, axis-aligned in its node's frame.
class BoxCollider final : public Collider {
public:
    Vec3 size{1.0f};  // full edge lengths in the node's frame, before its scale

    static const FieldTable& Fields();

    void AppendTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const override;
    std::unique_ptr<btCollisionShape> BuildShape(Vec3 scale) override;
};

}  // namespace engine
