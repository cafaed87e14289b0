// SPDX-License-Identifier: MIT
#include "engine/render/detail/GpuMesh.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace engine::render_detail {
namespace {
std::uint8_t Channel(float v) {
    return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}
}  // namespace

GpuMesh::~GpuMesh() {
    Release();
}

GpuMesh::GpuMesh(GpuMesh&& other) noexcept
    : _vao(std::exchange(other._vao, 0)),
      _buffer(std::exchange(other._buffer, 0)),
      _count(std::exchange(other._count, 0)) {}

GpuMesh& GpuMesh::operator=(GpuMesh&& other) noexcept {
    if (this != &other) {
        Release();
        _vao = std::exchange(other._vao, 0);
        _buffer = std::exchange(other._buffer, 0);
        _count = std::exchange(other._count, 0);
    }
    return *this;
}

void GpuMesh::Release() {
    if (_buffer) glDeleteBuffers(1, &_buffer);
    if (_vao) glDeleteVertexArrays(1, &_vao);
    _buffer = _vao = 0;
    _count = 0;
}

void GpuMesh::Upload(const Mesh& mesh, bool dynamic) {
    std::vector<GpuVertex> vertices;
    AppendVertices(mesh, Mat4(1.0f), vertices);
    Upload(vertices, dynamic);
}

void GpuMesh::Upload(const std::vector<GpuVertex>& vertices, bool dynamic) {
    if (!_vao) {
        glGenVertexArrays(1, &_vao);
        glGenBuffers(1, &_buffer);
        glBindVertexArray(_vao);
        glBindBuffer(GL_ARRAY_BUFFER, _buffer);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(GpuVertex),
                              reinterpret_cast<const void*>(offsetof(GpuVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(GpuVertex),
                              reinterpret_cast<const void*>(offsetof(GpuVertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(GpuVertex),
                              reinterpret_cast<const void*>(offsetof(GpuVertex, color)));
    } else {
        glBindVertexArray(_vao);
        glBindBuffer(GL_ARRAY_BUFFER, _buffer);
    }
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(GpuVertex)),
                 vertices.data(), dynamic ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW);
    _count = static_cast<int>(vertices.size());
    glBindVertexArray(0);
}

void GpuMesh::Draw() const {
    if (_count == 0) return;
    glBindVertexArray(_vao);
    glDrawArrays(GL_TRIANGLES, 0, _count);
}

void AppendVertices(const Mesh& mesh, const Mat4& transform, std::vector<GpuVertex>& out) {
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
    out.reserve(out.size() + mesh.positions.size());
    for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
        GpuVertex v;
        v.position = Vec3(transform * Vec4(mesh.positions[i], 1.0f));
        v.normal = SafeNormalize(normalMatrix * mesh.normals[i]);
        const Color& c = mesh.colors[i];
        v.color[0] = Channel(c.r);
        v.color[1] = Channel(c.g);
        v.color[2] = Channel(c.b);
        v.color[3] = Channel(c.a);
        out.push_back(v);
    }
    // A mirroring transform turns faces inside out; swapping two corners turns them back.
    if (glm::determinant(glm::mat3(transform)) < 0.0f) {
        for (std::size_t i = out.size() - mesh.positions.size(); i + 2 < out.size(); i += 3)
            std::swap(out[i + 1], out[i + 2]);
    }
}

}  // namespace engine::render_detail
