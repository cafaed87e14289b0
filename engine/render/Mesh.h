// SPDX-License-Identifier: MIT
#pragma once
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// A flat-shaded triangle list on the CPU: three vertices a face, each with the face's normal and a colour.
// Faces share no vertices, which gives the low-poly look without a flat-interpolation qualifier and lets a
// blend shape move every face on its own.
class Mesh {
public:
    std::vector<Vec3> positions;  // three a triangle; front faces wind so that cross(b - a, c - a) points out
    std::vector<Vec3> normals;    // the face normal, repeated for each of its three vertices
    std::vector<Color> colors;    // per vertex, sRGB as authored
    Vec3 boundsMin{0.0f};         // local bounding box
    Vec3 boundsMax{0.0f};

    int VertexCount() const { return static_cast<int>(positions.size()); }
    int TriangleCount() const { return VertexCount() / 3; }
    bool IsEmpty() const { return positions.empty(); }

    // Adds a triangle; a triangle with (nearly) no area is dropped.
    void AddTriangle(Vec3 a, Vec3 b, Vec3 c, Color color = Color{1.0f});
    // Adds the quad a-b-c-d (in winding order) as two triangles.
    void AddQuad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Color color = Color{1.0f});
    // Appends `other` moved by `transform`; a mirroring transform keeps the faces turned outwards.
    void Append(const Mesh& other, const Mat4& transform);
    // Face normals from the positions (after the positions moved).
    void RecomputeNormals();
    void RecomputeBounds();
    void SetColor(Color color);
};

}  // namespace engine
