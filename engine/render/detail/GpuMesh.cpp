// SPDX-License-Identifier: MIT
#include "engine/render/detail/GpuMesh.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <unordered_map>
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
      _indices(std::exchange(other._indices, 0)),
      _indexType(other._indexType),
      _count(std::exchange(other._count, 0)),
      _unique(std::exchange(other._unique, 0)) {}

GpuMesh& GpuMesh::operator=(GpuMesh&& other) noexcept {
    if (this != &other) {
        Release();
        _vao = std::exchange(other._vao, 0);
        _buffer = std::exchange(other._buffer, 0);
        _indices = std::exchange(other._indices, 0);
        _indexType = other._indexType;
        _count = std::exchange(other._count, 0);
        _unique = std::exchange(other._unique, 0);
    }
    return *this;
}

void GpuMesh::Release() {
    if (_buffer) glDeleteBuffers(1, &_buffer);
    if (_indices) glDeleteBuffers(1, &_indices);
    if (_vao) glDeleteVertexArrays(1, &_vao);
    _buffer = _indices = _vao = 0;
    _count = _unique = 0;
}

void GpuMesh::Upload(const Mesh& mesh, bool dynamic) {
    std::vector<GpuVertex> vertices;
    AppendVertices(mesh, Mat4(1.0f), vertices);
    Upload(vertices, dynamic);
}

void GpuMesh::Upload(const std::vector<GpuVertex>& vertices, bool dynamic) {
    std::vector<GpuVertex> unique;
    std::vector<std::uint32_t> indices;
    WeldVertices(vertices, unique, indices);
    if (!_vao) {
        glGenVertexArrays(1, &_vao);
        glGenBuffers(1, &_buffer);
        glGenBuffers(1, &_indices);
        glBindVertexArray(_vao);
        glBindBuffer(GL_ARRAY_BUFFER, _buffer);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indices);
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
    const GLenum usage = dynamic ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(unique.size() * sizeof(GpuVertex)), unique.data(),
                 usage);
    // 16-bit indices where they reach: half the index bytes the vertex stage reads.
    if (unique.size() <= 0xFFFF) {
        const std::vector<std::uint16_t> shorts(indices.begin(), indices.end());
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(shorts.size() * sizeof(std::uint16_t)),
                     shorts.data(), usage);
        _indexType = GL_UNSIGNED_SHORT;
    } else {
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                     indices.data(), usage);
        _indexType = GL_UNSIGNED_INT;
    }
    _count = static_cast<int>(indices.size());
    _unique = static_cast<int>(unique.size());
    glBindVertexArray(0);
}

void GpuMesh::Draw() const {
    if (_count == 0) return;
    glBindVertexArray(_vao);
    glDrawElements(GL_TRIANGLES, _count, _indexType, nullptr);
}

void WeldVertices(const std::vector<GpuVertex>& vertices, std::vector<GpuVertex>& unique,
                  std::vector<std::uint32_t>& indices) {
    // Keyed by the vertex's bytes: two corners are one vertex only when the GPU would read the same.
    struct Bytes {
        const GpuVertex* v;
        bool operator==(const Bytes& o) const { return std::memcmp(v, o.v, sizeof(GpuVertex)) == 0; }
    };
    struct Hash {
        std::size_t operator()(const Bytes& b) const {
            const auto* p = reinterpret_cast<const unsigned char*>(b.v);
            std::uint64_t h = 1469598103934665603ull;
            for (std::size_t i = 0; i < sizeof(GpuVertex); ++i) h = (h ^ p[i]) * 1099511628211ull;
            return static_cast<std::size_t>(h);
        }
    };
    static_assert(sizeof(GpuVertex) == 28, "a vertex's bytes are its attributes, no padding");
    unique.clear();
    indices.clear();
    unique.reserve(vertices.size());
    indices.reserve(vertices.size());
    std::unordered_map<Bytes, std::uint32_t, Hash> seen;
    seen.reserve(vertices.size());
    for (const GpuVertex& v : vertices) {
        const auto [it, added] = seen.emplace(Bytes{&v}, static_cast<std::uint32_t>(unique.size()));
        if (added) unique.push_back(v);
        indices.push_back(it->second);
    }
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
