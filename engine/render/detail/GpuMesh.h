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

// A vertex array and buffer holding a mesh (a triangle list).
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
    int VertexCount() const { return _count; }

private:
    void Release();

    GLuint _vao = 0;     // vertex array
    GLuint _buffer = 0;  // vertex buffer
    int _count = 0;      // vertices
};

// Packs a mesh (moved by `transform`, normals by its inverse transpose) into GPU vertices.
void AppendVertices(const Mesh& mesh, const Mat4& transform, std::vector<GpuVertex>& out);

}  // namespace engine::render_detail
