// SPDX-License-Identifier: MIT
#include "engine/ui/UiRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstddef>

#include "engine/core/Log.h"
#include "engine/ui/Font.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiShaders.h"

namespace engine {
namespace {
// Turns a list of shapes into one vertex buffer and one index buffer and draws them with OpenGL,
// back to front in list order. Init must succeed first, since it builds a program per shape kind,
// the vertex layout and the atlas texture. Draw then has Upload refill the buffers and split the
// shapes into runs of one kind, and issues one call per run. WarmUpStep sends a single empty shape
// down the same path. The buffers and lists are kept between frames and reused.
std::uint8_t ToByte(float channel) {
    // Adding 0.5 before the cast rounds to the nearest byte: 0.25 becomes 64.25 and is stored as
    // 64.
    return static_cast<std::uint8_t>(std::clamp(channel, 0.0f, 1.0f) * 255.0f + 0.5f);
}
}  // namespace

UiRenderer::UiRenderer() = default;

UiRenderer::~UiRenderer() {
    // The names stay zero until Init has built every program, so after a failed Init none of these
    // calls is made. Otherwise the GL context must still be current.
    if (_vbo) glDeleteBuffers(1, &_vbo);
    if (_ebo) glDeleteBuffers(1, &_ebo);
    if (_vao) glDeleteVertexArrays(1, &_vao);
    if (_atlas) glDeleteTextures(1, &_atlas);
}

bool UiRenderer::Init(std::string& error) {
    for (int shape = 0; shape < kShapeKinds; ++shape) {
        const std::string define = "#define SHAPE " + std::to_string(shape) + "\n";
        GlProgram& program = _programs[shape];
        if (!program.Build("ui: the shape " + std::to_string(shape), define + kUiVertexShader,
                           define + kUiFragmentShader, error)) {
            return false;
        }
        // A uniform is set on the program in use, so each program is made current before its
        // sampler is pointed at texture unit 0.
        program.Use();
        program.Set("uAtlas", 0);
    }
    glUseProgram(0);
    _ready = true;

    glGenVertexArrays(1, &_vao);
    glGenBuffers(1, &_vbo);
    glGenBuffers(1, &_ebo);
    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    // The vertex array records this binding, so it must be made while _vao is bound; drawing later
    // needs only _vao.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _ebo);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    auto attribute = [&](GLuint index, GLint count, GLenum type, GLboolean normalized, std::size_t offset) {
        glEnableVertexAttribArray(index);
        // This records the buffer bound to GL_ARRAY_BUFFER at the time of the call, so _vbo has to
        // be bound beforehand.
        glVertexAttribPointer(index, count, type, normalized, stride, reinterpret_cast<const void*>(offset));
    };
    attribute(0, 2, GL_FLOAT, GL_FALSE, offsetof(Vertex, position));
    attribute(1, 2, GL_FLOAT, GL_FALSE, offsetof(Vertex, local));
    // Normalized, so the bytes 0..255 reach the shader as 0..1.
    attribute(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, offsetof(Vertex, color));
    attribute(3, 4, GL_FLOAT, GL_FALSE, offsetof(Vertex, a));
    attribute(4, 4, GL_FLOAT, GL_FALSE, offsetof(Vertex, b));
    attribute(5, 4, GL_FLOAT, GL_FALSE, offsetof(Vertex, c));
    glBindVertexArray(0);

    glGenTextures(1, &_atlas);
    glBindTexture(GL_TEXTURE_2D, _atlas);
    // Atlas rows are tightly packed single bytes. With the default alignment of 4, a row 5 texels
    // wide would be read as 8 bytes and the image would shear.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const std::shared_ptr<const Font> font = Font::Default();
    if (font) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, font->AtlasWidth(), font->AtlasHeight(), 0, GL_RED,
                     GL_UNSIGNED_BYTE, font->Atlas().data());
    } else {
        const std::uint8_t blank = 0;
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, 1, 1, 0, GL_RED, GL_UNSIGNED_BYTE, &blank);
    }
    // The texture has no mipmaps, and GL's default minification filter needs them; without this
    // line the texture would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    return true;
}

void UiRenderer::Upload(const UiPrimitives& primitives) {
    _vertices.clear();
    _indices.clear();
    _runs.clear();
    for (const UiPrimitive& p : primitives.Items()) {
        // Fully transparent shapes are dropped before the runs are formed, so they do not split a
        // run in two.
        if (p.color.a <= 0.0f) continue;
        // The number indexes _programs, so it is kept within the array.
        const int shape = std::clamp(static_cast<int>(p.shape), 0, kShapeKinds - 1);
        // Only neighbours share a run, since merging across other kinds would change what covers
        // what: box, box, letter, box makes three runs.
        if (_runs.empty() || _runs.back().shape != shape) _runs.push_back(Run{shape, _indices.size(), 0});
        _runs.back().indexCount += 6;
        const auto base = static_cast<std::uint32_t>(_vertices.size());
        const Vec2 corners[4] = {{-1.0f, -1.0f}, {1.0f, -1.0f}, {1.0f, 1.0f}, {-1.0f, 1.0f}};
        for (const Vec2& corner : corners) {
            Vertex v{};
            const Vec2 offset = corner * p.extent;
            v.position[0] = p.center.x + offset.x;
            v.position[1] = p.center.y + offset.y;
            if (p.shape == UiShape::Glyph) {
                // Letters carry their atlas coordinates instead of a local position.
                const Vec2 t = corner * 0.5f + Vec2{0.5f};
                v.local[0] = p.a.x + (p.a.z - p.a.x) * t.x;
                v.local[1] = p.a.y + (p.a.w - p.a.y) * t.y;
            } else {
                v.local[0] = offset.x;
                v.local[1] = offset.y;
            }
            v.color[0] = ToByte(p.color.r);
            v.color[1] = ToByte(p.color.g);
            v.color[2] = ToByte(p.color.b);
            v.color[3] = ToByte(p.color.a);
            std::copy_n(&p.a.x, 4, v.a);
            std::copy_n(&p.b.x, 4, v.b);
            v.c[1] = p.softness;
            v.c[2] = p.lids;
            _vertices.push_back(v);
        }
        // Two triangles share the diagonal from corner 0 to corner 2. The second shape starts at
        // vertex 4 and gets 4, 5, 6, 4, 6, 7.
        for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) _indices.push_back(base + i);
    }
    const std::size_t vertexBytes = _vertices.size() * sizeof(Vertex);
    const std::size_t indexBytes = _indices.size() * sizeof(std::uint32_t);
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    if (vertexBytes > _vboCapacity) {
        // At least doubles the storage, so a slowly growing interface does not reallocate every
        // frame: 1000 bytes asked to hold 1200 become 2000.
        _vboCapacity = std::max(vertexBytes, _vboCapacity * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_vboCapacity), nullptr, GL_DYNAMIC_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertexBytes), _vertices.data());
    // This binding belongs to the bound vertex array, so Draw binds _vao before it calls Upload.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _ebo);
    if (indexBytes > _eboCapacity) {
        _eboCapacity = std::max(indexBytes, _eboCapacity * 2);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(_eboCapacity), nullptr,
                     GL_DYNAMIC_DRAW);
    }
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(indexBytes), _indices.data());
}

bool UiRenderer::WarmUpStep() {
    static constexpr UiShape kOrder[kShapeKinds] = {UiShape::Box, UiShape::Glyph, UiShape::Segment,
                                                    UiShape::Triangle, UiShape::Arc};
    if (!_ready || _warmedUp >= kShapeKinds) return false;
    UiPrimitives one;
    UiPrimitive shape;
    // The counter moves on before the draw, so each kind is tried once.
    shape.shape = kOrder[_warmedUp++];
    shape.extent = Vec2{0.0f};  // the four corners at one point
    one.Add(shape);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // The viewport only has to be larger than zero, or Draw would return before using the program.
    Draw(one, Vec2{1.0f});
    // Keeps the warm-up shape out of the reported counts.
    _lastDrawCalls = 0;
    _lastShapes = 0;
    return true;
}

void UiRenderer::Draw(const Scene& scene, Vec2 viewportPixels) {
    _primitives.Clear();
    BuildDrawList(scene, _primitives);
    Draw(_primitives, viewportPixels);
}

void UiRenderer::Draw(const UiPrimitives& primitives, Vec2 viewportPixels) {
    _lastDrawCalls = 0;
    // Counts the whole list, including transparent shapes that Upload skips.
    _lastShapes = static_cast<int>(primitives.Items().size());
    if (!_ready || primitives.Items().empty() || viewportPixels.x <= 0.0f || viewportPixels.y <= 0.0f) return;
    glBindVertexArray(_vao);
    Upload(primitives);
    // Reached when every shape in the list is fully transparent.
    if (_indices.empty()) {
        glBindVertexArray(0);
        return;
    }
    glViewport(0, 0, static_cast<GLsizei>(viewportPixels.x), static_cast<GLsizei>(viewportPixels.y));
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that coverage adds up: 0.5 over 0.5 gives 0.5 + 0.5 * 0.5 =
    // 0.75, where the colour factors would leave 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, _atlas);
    for (const Run& run : _runs) {
        GlProgram& program = _programs[run.shape];
        program.Use();
        // Uniforms belong to a program, so the viewport is set for each run's program.
        program.Set("uViewport", viewportPixels);
        // The offset is in bytes: a run starting at index 12 begins at byte 48.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(run.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(run.firstIndex * sizeof(std::uint32_t)));
    }
    _lastDrawCalls = static_cast<int>(_runs.size());
    glBindVertexArray(0);
    glUseProgram(0);
}

}  // namespace engine
