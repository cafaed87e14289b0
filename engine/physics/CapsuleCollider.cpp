// SPDX-License-Identifier: MIT
#include "engine/physics/CapsuleCollider.h"

#include <btBulletCollisionCommon.h>

#include "engine/physics/detail/CapsuleTriangles.h"
#include "engine/scene/FieldTable.h"

namespace engine {

// Describes a capsule to the field table, to users of its triangles and to Bullet. The triangles
// are made upright and turned by a matrix, whereas BuildShape scales the dimensions itself and
// picks the Bullet class for the axis.
const FieldTable& CapsuleCollider::Fields() {
    static const FieldTable table = FieldTable::Of<CapsuleCollider>()
                                        .Inherit(Collider::Fields())
                                        .Config("radius", &CapsuleCollider::radius)
                                        .Unit("units")
                                        .AtLeast(0.0)
                                        .Config("height", &CapsuleCollider::height)
                                        .Unit("units")
                                        .AtLeast(0.0)
                                        .Enum("direction", &CapsuleCollider::direction, {"X", "Y", "Z"})
                                        .Build();
    return table;
}

void CapsuleCollider::AppendTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const {
    Mat4 toWorld = ShapeToWorld();
    // The turn is multiplied on the right, so it acts before the node's own scale and rotation.
    if (direction == Axis::X) toWorld = toWorld * glm::mat4_cast(AngleAxis(-90.0f, kForward));
    if (direction == Axis::Z) toWorld = toWorld * glm::mat4_cast(AngleAxis(90.0f, kRight));
    detail::AppendCapsuleTriangles(toWorld, radius, height, vertices, indices);
}

std::unique_ptr<btCollisionShape> CapsuleCollider::BuildShape(Vec3 scale) {
    const Vec3 s = glm::abs(scale);
    const int axis = static_cast<int>(direction);
    const float along = s[axis];
    // A Bullet capsule has a single radius, so the larger of the two side scales is used.
    const float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
    const float r = radius * across;
    // Height includes both caps, so they come off here: radius 0.5, height 2 and scale (1, 3, 2)
    // along Y give r = 1 and cylinder = 6 - 2 = 4. A height under two radii clamps to 0, leaving a
    // sphere.
    const float cylinder = std::max(0.0f, height * along - 2.0f * r);
    switch (direction) {
        case Axis::X:
            return std::make_unique<btCapsuleShapeX>(r, cylinder);
        case Axis::Z:
            return std::make_unique<btCapsuleShapeZ>(r, cylinder);
        case Axis::Y:
            break;
    }
    return std::make_unique<btCapsuleShape>(r, cylinder);
}

}  // namespace engine
