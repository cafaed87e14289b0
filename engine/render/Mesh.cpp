// SPDX-License-Identifier: MIT
#include "engine/render/Mesh.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
// Builds and edits flat-shaded triangle lists held in parallel position, normal and colour arrays.
// Faces enter through AddTriangle or are copied in by Append, and both take the normal from the
// vertex order. Neither touches the bounds, so RecomputeBounds has to run once the geometry is
// final.
constexpr float kMinArea2 = 1e-14f;  // squared doubled area below which a triangle is degenerate
}

void Mesh::AddTriangle(Vec3 a, Vec3 b, Vec3 c, Color color) {
    // The cross product is as long as twice the triangle's area, so it serves both the degeneracy
    // test and the normal: legs of 1 and 2 at a right angle give length2 = 4.
    const Vec3 n = glm::cross(b - a, c - a);
    const float length2 = glm::dot(n, n);
    if (length2 < kMinArea2) return;
    const Vec3 normal = n / std::sqrt(length2);
    for (const Vec3& p : {a, b, c}) {
        positions.push_back(p);
        normals.push_back(normal);
        colors.push_back(color);
    }
}

void Mesh::AddQuad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Color color) {
    AddTriangle(a, b, c, color);
    AddTriangle(a, c, d, color);
}

void Mesh::Append(const Mesh& other, const Mat4& transform) {
    // A mirroring matrix, such as a scale of (-1, 1, 1), has a negative determinant and reverses
    // the winding.
    const bool mirrored = glm::determinant(glm::mat3(transform)) < 0.0f;
    const std::size_t start = positions.size();
    for (std::size_t i = 0; i < other.positions.size(); ++i) {
        positions.push_back(Vec3(transform * Vec4(other.positions[i], 1.0f)));
        colors.push_back(other.colors[i]);
        normals.push_back(Vec3(0.0f));
    }
    if (mirrored) {
        for (std::size_t i = start; i + 2 < positions.size(); i += 3) {
            std::swap(positions[i + 1], positions[i + 2]);
            std::swap(colors[i + 1], colors[i + 2]);
        }
    }
    // Normals come from the moved vertices, after any swap, so non-uniform scale needs no
    // inverse-transpose matrix.
    for (std::size_t i = start; i + 2 < positions.size(); i += 3) {
        const Vec3 n = SafeNormalize(glm::cross(positions[i + 1] - positions[i], positions[i + 2] - positions[i]));
        normals[i] = normals[i + 1] = normals[i + 2] = n;
    }
}

void Mesh::RecomputeNormals() {
    normals.resize(positions.size());
    for (std::size_t i = 0; i + 2 < positions.size(); i += 3) {
        const Vec3 n = SafeNormalize(glm::cross(positions[i + 1] - positions[i], positions[i + 2] - positions[i]));
        normals[i] = normals[i + 1] = normals[i + 2] = n;
    }
}

void Mesh::RecomputeBounds() {
    if (positions.empty()) {
        boundsMin = boundsMax = Vec3(0.0f);
        return;
    }
    // Starting from a vertex rather than zero keeps the origin out of a box that does not reach
    // it.
    boundsMin = boundsMax = positions.front();
    for (const Vec3& p : positions) {
        boundsMin = glm::min(boundsMin, p);
        boundsMax = glm::max(boundsMax, p);
    }
}

void Mesh::SetColor(Color color) { std::fill(colors.begin(), colors.end(), color); }

}  // namespace engine
