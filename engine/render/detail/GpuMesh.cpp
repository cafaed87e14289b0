// SPDX-License-Identifier: MIT
#include "engine/render/detail/GpuMesh.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <utility>

namespace engine::render_detail {
namespace {
// Turns triangle corners into GL buffers and draws them. AppendVertices writes one GpuVertex per
// corner, WeldVertices folds identical ones into an index list, and WeldPositions makes a second
// list that merges corners by place alone. Upload puts both lists over one shared vertex buffer,
// each with its own vertex array: Draw and DrawCorners use the full one, DrawDepth the
// position-only one. Uploading, drawing and releasing uploaded meshes all need a current GL
// context.
std::uint8_t Channel(float v) {
    return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}
}  // namespace

GpuMesh::~GpuMesh() {
    Release();
}

// Takes over the GL names and leaves zeros behind, so the other mesh's destructor deletes nothing.
// _indexType is merely copied: it has no meaning once the count is zero.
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
    // Without this test, assigning a mesh to itself would release the very objects it is meant to
    // keep.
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
    // Zeroed names make a second Release harmless and tell the next Upload to create its objects
    // again.
    _buffer = _indices = _depthIndices = _vao = _depthVao = 0;
    _count = _unique = _depthCount = 0;
    _closed = false;
}

void GpuMesh::Upload(const Mesh& mesh, bool dynamic) {
    // The identity transform keeps the mesh in its own space.
    std::vector<GpuVertex> vertices;
    AppendVertices(mesh, Mat4(1.0f), vertices);
    Upload(vertices, dynamic);
}

void GpuMesh::Upload(const std::vector<GpuVertex>& vertices, bool dynamic) {
    std::vector<GpuVertex> unique;
    std::vector<std::uint32_t> indices;
    WeldVertices(vertices, unique, indices);
    // Objects and attribute layout are made once; later uploads only refill the buffers.
    if (!_vao) {
        glGenVertexArrays(1, &_vao);
        glGenBuffers(1, &_buffer);
        glGenBuffers(1, &_indices);
        glBindVertexArray(_vao);
        // The buffer must be bound before the attribute calls, since each glVertexAttribPointer
        // records the array buffer bound at that moment.
        glBindBuffer(GL_ARRAY_BUFFER, _buffer);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indices);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(GpuVertex),
                              reinterpret_cast<const void*>(offsetof(GpuVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(GpuVertex),
                              reinterpret_cast<const void*>(offsetof(GpuVertex, normal)));
        glEnableVertexAttribArray(2);
        // GL_TRUE maps the bytes to 0..1, so 255 reaches the shader as 1.0.
        glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(GpuVertex),
                              reinterpret_cast<const void*>(offsetof(GpuVertex, color)));
        glGenVertexArrays(1, &_depthVao);
        glGenBuffers(1, &_depthIndices);
        // Binding a vertex array does not change the array buffer, so attribute 0 below still
        // reads from _buffer, stepping over normals and colours. The index buffer does belong to
        // the vertex array, so it is bound after it.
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
    // Fills the index buffer of whichever vertex array is bound, so the right one must be bound
    // before each call.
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
    // Unbound so that a later index buffer binding elsewhere cannot replace the one recorded in
    // this mesh.
    glBindVertexArray(0);
}

void GpuMesh::Draw() const {
    if (_count == 0) return;
    glBindVertexArray(_vao);
    glDrawElements(GL_TRIANGLES, _count, _indexType, nullptr);
}

// Draws part of the corner list. Welding keeps one index per corner in the original order, so
// `first` and `count` are positions in the list given to Upload, and both should be multiples of
// three to keep triangles whole. With 30 corners, a request for 12 from 24 draws 6.
void GpuMesh::DrawCorners(int first, int count) const {
    first = std::clamp(first, 0, _count);
    count = std::clamp(count, 0, _count - first);
    if (count == 0) return;
    glBindVertexArray(_vao);
    const std::size_t size = _indexType == GL_UNSIGNED_SHORT ? sizeof(std::uint16_t) : sizeof(std::uint32_t);
    // GL takes the start as a byte offset: corner 6 is at byte 12 with 16-bit indices, at byte 24
    // with 32-bit ones.
    glDrawElements(GL_TRIANGLES, count, _indexType,
                   reinterpret_cast<const void*>(static_cast<std::size_t>(first) * size));
}

void GpuMesh::DrawDepth() const {
    if (_depthCount == 0) return;
    glBindVertexArray(_depthVao);
    glDrawElements(GL_TRIANGLES, _depthCount, _indexType, nullptr);
}

namespace {
// The first `words` 32-bit words of a vertex, mixed.
std::uint64_t HashWords(const GpuVertex& v, std::size_t words) {
    std::uint32_t w[7];
    // Copies all 28 bytes of the vertex whatever `words` is; `words` must not exceed 7.
    std::memcpy(w, &v, sizeof(w));
    std::uint64_t h = 0x9E3779B97F4A7C15ull;
    for (std::size_t i = 0; i < words; ++i) {
        h = (h ^ w[i]) * 0xFF51AFD7ED558CCDull;
        // Multiplying carries changes only towards the high bits, while the table uses the low
        // ones; the shift brings the high bits back down.
        h ^= h >> 29;
    }
    return h;
}

// Maps each vertex of `vertices` to the first one whose first `words` words are the same: an open-addressing
// table of indices, twice as large as the vertices and a power of two.
std::vector<std::uint32_t> FirstOfEach(const std::vector<GpuVertex>& vertices, std::size_t words) {
    // At most half the slots fill up, so the probing below always meets an empty one. 100 vertices
    // get 256 slots.
    std::size_t size = 16;
    while (size < 2 * vertices.size()) size *= 2;
    const std::size_t mask = size - 1;
    constexpr std::uint32_t kEmpty = 0xFFFFFFFFu;
    std::vector<std::uint32_t> slots(size, kEmpty);
    std::vector<std::uint32_t> first(vertices.size());
    const std::size_t bytes = words * sizeof(std::uint32_t);
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        std::size_t slot = HashWords(vertices[i], words) & mask;
        // Equal hashes are not enough: the bytes are compared, and a different vertex sends the
        // search to the next slot, wrapping at the end.
        while (slots[slot] != kEmpty && std::memcmp(&vertices[slots[slot]], &vertices[i], bytes) != 0)
            slot = (slot + 1) & mask;
        if (slots[slot] == kEmpty) slots[slot] = static_cast<std::uint32_t>(i);
        // Vertices are entered in order, so first[i] is never greater than i, and equals i for the
        // first of its kind. WeldVertices relies on this.
        first[i] = slots[slot];
    }
    return first;
}
}  // namespace

std::vector<std::uint32_t> WeldPositions(const std::vector<GpuVertex>& unique,
                                         const std::vector<std::uint32_t>& indices, bool& closed) {
    static_assert(offsetof(GpuVertex, position) == 0, "the position is a vertex's first three words");
    // Places a tenth of a millimetre apart are one: a round part's seam, worked out as 0 and as a full turn,
    // comes out a bit or two apart. Each corner keeps the first vertex's exact place.
    std::vector<GpuVertex> places(unique.size());
    // Scaled by 10000 and rounded, 0.12341 and 0.12344 both become 1234 and count as one place.
    // The rounded values serve only for matching.
    for (std::size_t i = 0; i < unique.size(); ++i)
        places[i].position = glm::round(unique[i].position * 1e4f) + Vec3(0.0f);  // + 0: a rounded -0 is +0
    const std::vector<std::uint32_t> at = FirstOfEach(places, 3);
    std::vector<std::uint32_t> welded;
    welded.reserve(indices.size());
    for (std::uint32_t index : indices) welded.push_back(at[index]);
    // Closed: each edge, taken in its face's turn, appears once, and once the other way round.
    std::vector<std::uint64_t> edges;
    edges.reserve(welded.size());
    // Written as t + 2 < size so that an incomplete last triangle is skipped and a short list
    // cannot wrap the unsigned arithmetic.
    for (std::size_t t = 0; t + 2 < welded.size(); t += 3) {
        const std::uint32_t a = welded[t];
        const std::uint32_t b = welded[t + 1];
        const std::uint32_t c = welded[t + 2];
        // A triangle with two corners in one place (at a sphere's pole) covers nothing and joins nothing.
        if (a == b || b == c || c == a) continue;
        // An edge is packed as start in the high half and end in the low half: 2 to 5 becomes
        // 0x0000000200000005. Its direction therefore counts.
        for (const auto& [from, to] : {std::pair{a, b}, std::pair{b, c}, std::pair{c, a}})
            edges.push_back(static_cast<std::uint64_t>(from) << 32 | to);
    }
    closed = !edges.empty();
    std::sort(edges.begin(), edges.end());
    // Sorting puts equal edges side by side, so one neighbour comparison finds any edge that two
    // faces run along in the same direction. The binary search below needs the same order.
    closed = std::adjacent_find(edges.begin(), edges.end()) == edges.end();
    for (std::size_t i = 0; closed && i < edges.size(); ++i) {
        // Swapping the halves turns 2 to 5 into 5 to 2, the edge a neighbouring face should have.
        // The loop ends at the first one not found.
        const std::uint64_t reverse = (edges[i] & 0xFFFFFFFFull) << 32 | edges[i] >> 32;
        closed = std::binary_search(edges.begin(), edges.end(), reverse);
    }
    return welded;
}

void WeldVertices(const std::vector<GpuVertex>& vertices, std::vector<GpuVertex>& unique,
                  std::vector<std::uint32_t>& indices) {
    // Keyed by the vertex's bytes: two corners are one vertex only when the GPU would read the same.
    static_assert(sizeof(GpuVertex) == 28, "a vertex's bytes are its attributes, no padding");
    // For corners A B A C this gives 0 1 0 3; `unique` becomes A B C and `indices` 0 1 0 2.
    const std::vector<std::uint32_t> first = FirstOfEach(vertices, 7);
    unique.clear();
    indices.clear();
    unique.reserve(vertices.size());
    indices.reserve(vertices.size());
    std::vector<std::uint32_t> renumbered(vertices.size());
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        if (first[i] == i) {
            renumbered[i] = static_cast<std::uint32_t>(unique.size());
            unique.push_back(vertices[i]);
        }
        // The first occurrence is never later than i, so its new number has already been set.
        indices.push_back(renumbered[first[i]]);
    }
}

// Adds to `out` without clearing it, so several meshes can be gathered into one list. The mesh
// needs a normal and a colour for every position, and three positions in a row form a triangle.
void AppendVertices(const Mesh& mesh, const Mat4& transform, std::vector<GpuVertex>& out) {
    // The inverse transpose keeps normals at right angles to their surface under uneven scaling:
    // stretching x by 2 turns the direction (1, 1, 0) into (0.5, 1, 0). The transform must be
    // invertible.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
    out.reserve(out.size() + mesh.positions.size());
    for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
        GpuVertex v;
        v.position = Vec3(transform * Vec4(mesh.positions[i], 1.0f));
        v.normal = SafeNormalize(normalMatrix * mesh.normals[i]);
        const Color& c = mesh.colors[i];
        // Clamped, then rounded to the nearest byte: 0.5 gives 128 and 1.2 gives 255.
        v.color[0] = Channel(c.r);
        v.color[1] = Channel(c.g);
        v.color[2] = Channel(c.b);
        v.color[3] = Channel(c.a);
        out.push_back(v);
    }
    // A mirroring transform turns faces inside out; swapping two corners turns them back.
    if (glm::determinant(glm::mat3(transform)) < 0.0f) {
        // Starts at the first corner added by this call, leaving earlier meshes in `out` as they
        // were.
        for (std::size_t i = out.size() - mesh.positions.size(); i + 2 < out.size(); i += 3)
            std::swap(out[i + 1], out[i + 2]);
    }
}

}  // namespace engine::render_detail
