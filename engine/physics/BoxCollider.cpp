// SPDX-License-Identifier: MIT
#include "engine/physics/BoxCollider.h"

#include <btBulletCollisionCommon.h>

#include "engine/scene/FieldTable.h"

namespace engine {

// Supplies a box collider's field table, its world-space triangles and its Bullet shape. Both
// geometry methods halve the same full edge lengths, but scale reaches them differently: the
// triangles get it through the node's matrix, the Bullet shape through the argument.
const FieldTable& BoxCollider::Fields() {
    static const FieldTable table = FieldTable::Of<BoxCollider>()
                                        .Inherit(Collider::Fields())
                                        .Config("size", &BoxCollider::size)
                                        .Unit("units")
                                        .Build();
    return table;
}

void BoxCollider::AppendTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const {
    const Mat4 toWorld = ShapeToWorld();
    const Vec3 h = size * 0.5f;
    const int base = static_cast<int>(vertices.size());
    for (int i = 0; i < 8; ++i) {
        // Bits 0, 1 and 2 of i pick the signs of x, y and z, and kFaces depends on this numbering:
        // corner 5 (binary 101) is (+x, -y, +z).
        const Vec3 corner{(i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z};
        vertices.push_back(Vec3(toWorld * Vec4(corner, 1.0f)));
    }
    // Two triangles per face, wound counter-clockwise seen from outside.
    static constexpr int kFaces[12][3] = {{0, 2, 1}, {1, 2, 3}, {4, 5, 6}, {5, 7, 6}, {0, 1, 4}, {1, 5, 4},
                                          {2, 6, 3}, {3, 6, 7}, {0, 4, 2}, {2, 4, 6}, {1, 3, 5}, {3, 7, 5}};
    for (const auto& face : kFaces) {
        for (int corner : face) indices.push_back(base + corner);
    }
}

std::unique_ptr<btCollisionShape> BoxCollider::BuildShape(Vec3 scale) {
    // The abs keeps the half extents positive under a mirrored scale: size 2 at scale -3 gives 3.
    const Vec3 half = glm::abs(size * scale) * 0.5f;
    return std::make_unique<btBoxShape>(btVector3(half.x, half.y, half.z));
}

}  // namespace engine
