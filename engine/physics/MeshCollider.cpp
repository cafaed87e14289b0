// SPDX-License-Identifier: MIT
#include "engine/physics/MeshCollider.h"

#include <btBulletCollisionCommon.h>

#include "engine/core/Log.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/FieldTable.h"
#include "engine/scene/Node.h"

namespace engine {

namespace {
MeshCollider::MeshProvider& Provider() {
    // Being local to the function, the provider is constructed on first use, so it can be
    // installed even while other static objects are still being initialized.
    static MeshCollider::MeshProvider provider;
    return provider;
}
}  // namespace

MeshCollider::MeshCollider() = default;
MeshCollider::~MeshCollider() = default;

const FieldTable& MeshCollider::Fields() {
    static const FieldTable table = FieldTable::Of<MeshCollider>()
                                        .Inherit(Collider::Fields())
                                        .Config("convex", &MeshCollider::convex)
                                        .Config("vertices", &MeshCollider::vertices)
                                        .Unit("units")
                                        .Config("indices", &MeshCollider::indices)
                                        .Build();
    return table;
}

void MeshCollider::SetMeshProvider(MeshProvider provider) {
    // Installing a provider rebuilds no collider by itself; it is asked when a shape is built for
    // a collider whose vertices are empty.
    Provider() = std::move(provider);
}

void MeshCollider::SetMesh(std::vector<Vec3> newVertices, std::vector<int> newIndices) {
    vertices = std::move(newVertices);
    indices = std::move(newIndices);
    // New triangles may have a new problem, so the warning is armed again before the rebuild that
    // could log it.
    _warned = false;
    Rebuild();
}

bool MeshCollider::EnsureTriangles() {
    // The provider writes straight into the public arrays, so once it has given vertices, later
    // builds use those and do not ask again. Its return value is not used; success is judged by
    // whether there are vertices.
    if (vertices.empty() && Provider()) Provider()(GetNode(), vertices, indices);
    return !vertices.empty();
}

bool MeshCollider::TrianglesValid() const {
    // A hull is made from points alone, so its indices are not looked at.
    if (convex) return !vertices.empty();
    if (indices.empty() || indices.size() % 3 != 0) return false;
    for (int index : indices) {
        // Bullet would read outside the vertex array on a bad index. With 4 vertices, 0 to 3 pass
        // and 4 or -1 rejects the whole mesh.
        if (index < 0 || index >= static_cast<int>(vertices.size())) return false;
    }
    return true;
}

void MeshCollider::AppendTriangles(std::vector<Vec3>& outVertices, std::vector<int>& outIndices) const {
    if (convex || !TrianglesValid()) return;
    const Mat4 toWorld = ShapeToWorld();
    // The output may already hold other colliders' triangles, so indices are shifted past their
    // vertices: with 8 already there, this mesh's index 2 becomes 10.
    const int base = static_cast<int>(outVertices.size());
    for (const Vec3& v : vertices) outVertices.push_back(Vec3(toWorld * Vec4(v, 1.0f)));
    for (int index : indices) outIndices.push_back(base + index);
}

std::unique_ptr<btCollisionShape> MeshCollider::BuildShape(Vec3 scale) {
    const bool onBody = AttachedRigidBody() != nullptr;
    // EnsureTriangles has to run first, as it may fill the arrays that TrianglesValid then checks.
    if (!EnsureTriangles() || !TrianglesValid()) {
        if (!_warned) {
            _warned = true;
            Log::Warning("physics: MeshCollider on " + GetNode().Path() +
                         (vertices.empty() ? ": has no vertices and no model gives it any"
                                           : ": indices must come in threes, each below the vertex count (" +
                                                 std::to_string(vertices.size()) + ")") +
                         "; it collides with nothing");
        }
        return nullptr;
    }
    // The scale is baked into a copy, leaving `vertices` unscaled for the next build: (1, 2, 3) at
    // scale (2, 1, 1) becomes (2, 2, 3).
    _scaledVertices.resize(vertices.size());
    for (std::size_t i = 0; i < vertices.size(); ++i) _scaledVertices[i] = vertices[i] * scale;

    if (convex || onBody) {
        if (!convex && !_warned) {
            _warned = true;
            Log::Warning("physics: MeshCollider on " + GetNode().Path() +
                         ": a rigid body cannot carry a triangle mesh; using its convex hull");
        }
        // The hull shape copies its points, so unlike the triangle mesh below it does not depend
        // on _scaledVertices afterwards.
        auto hull = std::make_unique<btConvexHullShape>(
            &_scaledVertices[0].x, static_cast<int>(_scaledVertices.size()), static_cast<int>(sizeof(Vec3)));
        // Drops points inside the hull, which add cost to collision tests but do not change the
        // form.
        hull->optimizeConvexHull();
        return hull;
    }

    // This only stores pointers into `indices` and _scaledVertices, so neither may be resized or
    // freed while the shape is in use. The strides are in bytes, and 12 indices make 4 triangles.
    auto mesh = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(indices.size() / 3), indices.data(), static_cast<int>(3 * sizeof(int)),
        static_cast<int>(_scaledVertices.size()), &_scaledVertices[0].x, static_cast<int>(sizeof(Vec3)));
    auto shape = std::make_unique<btBvhTriangleMeshShape>(mesh.get(), true);
    // The shape holds just a raw pointer to the mesh interface, so the collider keeps it alive.
    // Moving the unique_ptr does not change the address the shape was given.
    _triangles = std::move(mesh);
    return shape;
}

}  // namespace engine
