// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <functional>

#include "engine/physics/Collider.h"

class btStridingMeshInterface;

namespace engine {

// A collider made of triangles: a static triangle mesh (walls, stairs, furniture that never moves) or, with
// `convex`, the convex hull of its vertices (the only form a rigid body can carry; a triangle mesh under a
// rigid body is taken as its hull, with a warning). The triangles come from content (`vertices`, `indices`),
// from code (SetMesh), or, when both are empty, from the mesh provider that the module drawing the node's
// model installs.
class MeshCollider final : public Collider {
public:
    // Fills `vertices` (node frame) and `indices` (three per triangle) for a node's model; false when it has
    // none.
    using MeshProvider =
        std::function<bool(const Node& node, std::vector<Vec3>& vertices, std::vector<int>& indices)>;

    bool convex = false;         // a convex hull rather than a triangle mesh
    std::vector<Vec3> vertices;  // node-frame points, before scale
    std::vector<int> indices;    // three per triangle, into vertices

    MeshCollider();
    ~MeshCollider() override;

    static const FieldTable& Fields();
    // Installs the source of triangles for mesh colliders that list none (one for the whole application).
    static void SetMeshProvider(MeshProvider provider);

    // Replaces the triangles and rebuilds the shape.
    void SetMesh(std::vector<Vec3> newVertices, std::vector<int> newIndices);

    void AppendTriangles(std::vector<Vec3>& outVertices, std::vector<int>& outIndices) const override;
    std::unique_ptr<btCollisionShape> BuildShape(Vec3 scale) override;

private:
    // Takes the provider's triangles when the collider lists none; false when there are still none.
    bool EnsureTriangles();
    // Indices checked against the vertex count; false (logged once) when they do not make triangles.
    bool TrianglesValid() const;

    std::vector<Vec3> _scaledVertices;                    // vertices times the node scale, read by Bullet
    std::unique_ptr<btStridingMeshInterface> _triangles;  // Bullet's view of _scaledVertices and indices
    bool _warned = false;                                 // a problem with the triangles was logged
};

}  // namespace engine
