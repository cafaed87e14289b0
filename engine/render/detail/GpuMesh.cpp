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
      _depthVao(std::exchange(other._depthVao, 0)),
      _depthIndices(std::exchange(other._depthIndices, 0)),
      _depthCount(std::exchange(other._depthCount, 0)),
      _closed(std::exchange(other._closed, false)),
      _count(std::exchange(other._count, 0)),
      _unique(std::exchange(other._unique, 0)) {}

GpuMesh& GpuMesh::operator=(GpuMesh&& other) noexcept {
    if (this != &other) {
        Release();
        _vao = std::exchange(other._vao, 0);
        _buffer = std::exchange(other._buffer, 0);
        _indices = std::exchange(other._indices, 0);
        _indexType = other._indexType;
        _depthVao = std::exchange(other._depthVao, 0);
        _depthIndices = std::exchange(other._depthIndices, 0);
        _depthCount = std::exchange(other._depthCount, 0);
        _closed = std::exchange(other._closed, false);
        _count = std::exchange(other._count, 0);
        _unique = std::exchange(other._unique, 0);
    }
    return *this;
}

void GpuMesh::Release() {
    if (_buffer) glDeleteBuffers(1, &_buffer);
    if (_indices) glDeleteBuffers(1, &_indices);
    if (_depthIndices) glDeleteBuffers(1, &_depthIndices);
    if (_vao) glDeleteVertexArrays(1, &_vao);
    if (_depthVao) glDeleteVertexArrays(1, &_depthVao);
    _buffer = _indices = _depthIndices = _vao = _depthVao = 0;
    _count = _unique = _depthCount = 0;
    _closed = false;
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
        glGenVertexArrays(1, &_depthVao);
        glGenBuffers(1, &_depthIndices);
        glBindVertexArray(_depthVao);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _depthIndices);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(GpuVertex),
                              reinterpret_cast<const void*>(offsetof(GpuVertex, position)));
    }
    const std::vector<std::uint32_t> depthIndices = WeldPositions(unique, indices, _closed);
    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _buffer);
    const GLenum usage = dynamic ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(unique.size() * sizeof(GpuVertex)), unique.data(),
                 usage);
    // 16-bit indices where they reach: half the index bytes the vertex stage reads.
    _indexType = unique.size() <= 0xFFFF ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT;
    const auto upload = [&](const std::vector<std::uint32_t>& list) {
        if (_indexType == GL_UNSIGNED_SHORT) {
            const std::vector<std::uint16_t> shorts(list.begin(), list.end());
            glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                         static_cast<GLsizeiptr>(shorts.size() * sizeof(std::uint16_t)), shorts.data(),
                         usage);
        } else {
            glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                         static_cast<GLsizeiptr>(list.size() * sizeof(std::uint32_t)), list.data(), usage);
        }
    };
    upload(indices);
    glBindVertexArray(_depthVao);
    upload(depthIndices);
    _depthCount = static_cast<int>(depthIndices.size());
    _count = static_cast<int>(indices.size());
    _unique = static_cast<int>(unique.size());
    glBindVertexArray(0);
}

void GpuMesh::Draw() const {
    if (_count == 0) return;
    glBindVertexArray(_vao);
    glDrawElements(GL_TRIANGLES, _count, _indexType, nullptr);
}

void GpuMesh::DrawDepth() const {
    if (_depthCount == 0) return;
    glBindVertexArray(_depthVao);
    glDrawElements(GL_TRIANGLES, _depthCount, _indexType, nullptr);
}

std::vector<std::uint32_t> WeldPositions(const std::vector<GpuVertex>& unique,
                                         const std::vector<std::uint32_t>& indices, bool& closed) {
    struct PositionHash {
        std::size_t operator()(const Vec3& p) const {
            std::uint32_t bits[3];
            std::memcpy(bits, &p, sizeof(bits));
            std::uint64_t h = 1469598103934665603ull;
            for (std::uint32_t b : bits) h = (h ^ b) * 1099511628211ull;
            return static_cast<std::size_t>(h);
        }
    };
    std::unordered_map<Vec3, std::uint32_t, PositionHash> first;
    first.reserve(unique.size());
    std::vector<std::uint32_t> at(unique.size());
    for (std::size_t i = 0; i < unique.size(); ++i)
        at[i] = first.emplace(unique[i].position, static_cast<std::uint32_t>(i)).first->second;
    std::vector<std::uint32_t> welded;
    welded.reserve(indices.size());
    for (std::uint32_t index : indices) welded.push_back(at[index]);
    // Closed: each edge, taken in its face's turn, appears once, and once the other way round.
    std::unordered_map<std::uint64_t, int> edges;
    edges.reserve(welded.size());
    closed = !welded.empty();
    for (std::size_t t = 0; closed && t + 2 < welded.size(); t += 3) {
        for (int k = 0; k < 3; ++k) {
            const std::uint64_t from = welded[t + k];
            const std::uint64_t to = welded[t + (k + 1) % 3];
            if (from == to || ++edges[from << 32 | to] > 1) closed = false;
        }
    }
    for (auto it = edges.begin(); closed && it != edges.end(); ++it) {
        const std::uint64_t reverse = (it->first & 0xFFFFFFFFull) << 32 | it->first >> 32;
        const auto twin = edges.find(reverse);
        closed = twin != edges.end() && twin->second == 1;
    }
    return welded;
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
