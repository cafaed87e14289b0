// SPDX-License-Identifier: MIT
#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// A capsule collider: a cylinder with half-sphere ends along one axis of its node.
//
// Scene keys: those of every collider, and
//   radius     number  before the node's scale, units                  = 0.5
//   height     number  end to end, caps included, before scale, units   = 2
//   direction  "X", "Y" or "Z": the node axis it lies along            = "Y"
class CapsuleCollider final : public Collider {
public:
    enum class Axis { X, Y, Z };

    float radius = 0.5f;        // units
    float height = 2.0f;        // units, end to end
    Axis direction = Axis::Y;   // the node axis of the capsule

    static const FieldTable& Fields();

    void AppendTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const override;
    std::unique_ptr<btCollisionShape> BuildShape(Vec3 scale) override;
};

}  // namespace engine
