// SPDX-License-Identifier: MIT
#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// A capsule collider: a cylinder with half-sphere ends along one axis of its node.
class CapsuleCollider final : public Collider {
public:
    enum class Axis { X, Y, Z };

    float radius = 0.5f;       // before the node's scale
    float height = 2.0f;       // end to end, caps included, before the node's scale
    Axis direction = Axis::Y;  // the node axis of the capsule

    static const FieldTable& Fields();

    void AppendTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const override;
    std::unique_ptr<btCollisionShape> BuildShape(Vec3 scale) override;
};

}  // namespace engine
