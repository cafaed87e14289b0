// SPDX-License-Identifier: MIT
#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// A sphere collider. A non-uniform node scale takes its largest axis.
class SphereCollider final : public Collider {
public:
    float radius = 0.5f;  // before the node's scale

    static const FieldTable& Fields();

    void AppendTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const override;
    std::unique_ptr<btCollisionShape> BuildShape(Vec3 scale) override;
};

}  // namespace engine
