// SPDX-License-Identifier: MIT
#pragma once
#include <epoxy/gl.h>

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Mesh.h"

namespace engine::render_detail {

// One vertex as the GPU reads it: position, face normal, colour in 8-bit channels (28 bytes).
struct GpuVertex {
    Vec3 position;
    Vec3 normal;
    std::uint8_t color[4];
};

// A vertex array, vertex buffer and index buffer holding a mesh (a triangle list). Corners that agree in
// every attribute (a flat face's corners, a box side's two triangles) are kept once and indexed, so the
// vertex stage shades each of them once.
class GpuMesh {
public:
    GpuMesh() = default;
    ~GpuMesh();
    GpuMesh(GpuMesh&& other) noexcept;
    GpuMesh& operator=(GpuMesh&& other) noexcept;
    GpuMesh(const GpuMesh&) = delete;
    GpuMesh& operator=(const GpuMesh&) = delete;

    // Replaces the contents. `dynamic` for meshes that change often (morphed ones).
    void Upload(const Mesh& mesh, bool dynamic);
    void Upload(const std::vector<GpuVertex>& vertices, bool dynamic);
    void Draw() const;
    // Draws `count` corners from corner `first` (whole triangles: both multiples of three).
    void DrawCorners(int first, int count) const;
    // Draws positions only, for the shadow maps: corners at the same place share a vertex there, whatever
    // their normals and colours, so a round part's vertex stage runs a fraction of the times.
    void DrawDepth() const;
    // Every edge joins exactly two faces turned the same way: a solid, whose faces turned away from a light
    // can never be nearer to it than those turned toward it.
    bool IsClosed() const { return _closed; }
    // Corners drawn (three a triangle), as the triangle list had them.
    int VertexCount() const { return _count; }
    // Vertices kept once each.
    int UniqueVertexCount() const { return _unique; }

private:
    void Release();

    GLuint _vao = 0;      // vertex array
    GLuint _buffer = 0;   // vertex buffer
    GLuint _indices = 0;  // index buffer
    GLenum _indexType = GL_UNSIGNED_SHORT;
    GLuint _depthVao = 0;      // positions only, with
    GLuint _depthIndices = 0;  // indices of corners welded by position
    int _depthCount = 0;
    bool _closed = false;
    int _count = 0;   // indices: corners drawn
    int _unique = 0;  // vertices in the buffer
};

// The triangle list `vertices` as distinct vertices and the indices that draw it again, corner for corner.
void WeldVertices(const std::vector<GpuVertex>& vertices, std::vector<GpuVertex>& unique,
                  std::vector<std::uint32_t>& indices);

// Indices that draw the same corners as `indices`, each pointing at the first vertex at its position; true in
// `closed` when the triangles make a closed, consistently turned surface.
std::vector<std::uint32_t> WeldPositions(const std::vector<GpuVertex>& unique,
                                         const std::vector<std::uint32_t>& indices, bool& closed);

// Packs a mesh (moved by `transform`, normals by its inverse transpose) into GPU vertices.
void AppendVertices(const Mesh& mesh, const Mat4& transform, std::vector<GpuVertex>& out);

}  // namespace engine::render_detail
