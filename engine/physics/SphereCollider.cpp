// SPDX-License-Identifier: MIT
#include "engine/physics/SphereCollider.h"

#include <btBulletCollisionCommon.h>

#include "engine/scene/FieldTable.h"

namespace engine {

namespace {
// Describes a sphere collider three ways: as a table of its fields, as triangles and as a Bullet
// sphere. The triangles come from a grid of 7 rings by 8 vertices, 56 in all, joined into 96
// triangles.
constexpr int kRings = 6;     // latitude bands of the triangle approximation
constexpr int kSegments = 8;  // longitude segments
}  // namespace

const FieldTable& SphereCollider::Fields() {
    static const FieldTable table = FieldTable::Of<SphereCollider>()
                                        .Inherit(Collider::Fields())
                                        .Config("radius", &SphereCollider::radius)
                                        .Unit("units")
                                        .AtLeast(0.0)
                                        .Build();
    return table;
}

void SphereCollider::AppendTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const {
    const Mat4 toWorld = ShapeToWorld();
    // Indices count from here, so spheres can be appended to lists that already hold other shapes.
    const int base = static_cast<int>(vertices.size());
    for (int ring = 0; ring <= kRings; ++ring) {
        // Runs from pole to pole. All 8 vertices of an end ring coincide, so half the triangles in
        // the end bands have no area, but the indexing stays uniform.
        const float phi = kPi * static_cast<float>(ring) / kRings;
        for (int segment = 0; segment < kSegments; ++segment) {
            const float theta = 2.0f * kPi * static_cast<float>(segment) / kSegments;
            const Vec3 local{radius * std::sin(phi) * std::cos(theta), radius * std::cos(phi),
                             radius * std::sin(phi) * std::sin(theta)};
            vertices.push_back(Vec3(toWorld * Vec4(local, 1.0f)));
        }
    }
    for (int ring = 0; ring < kRings; ++ring) {
        for (int segment = 0; segment < kSegments; ++segment) {
            const int a = base + ring * kSegments + segment;
            // The modulo joins segment 7 back to segment 0 and closes the ring.
            const int b = base + ring * kSegments + (segment + 1) % kSegments;
            const int c = a + kSegments;
            const int d = b + kSegments;
            indices.insert(indices.end(), {a, b, c, b, d, c});
        }
    }
}

std::unique_ptr<btCollisionShape> SphereCollider::BuildShape(Vec3 scale) {
    const Vec3 s = glm::abs(scale);
    // A Bullet sphere has a single radius, so the largest absolute scale wins: radius 0.5 under
    // scale (1, -3, 2) gives 1.5.
    return std::make_unique<btSphereShape>(radius * std::max(s.x, std::max(s.y, s.z)));
}

}  // namespace engine
