// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/GlProgram.h"
#include "engine/ui/UiPrimitives.h"

namespace engine {

class Scene;

// Draws the scene's canvases over whatever is on the screen, after the 3D scene. Every shape is a quad whose
// pixels evaluate the shape's distance function (and letters sample the font's distance-field atlas). All
// canvases share one vertex buffer and one texture; each run of shapes of one kind is a draw call with that
// kind's own program, in drawing order. Its own shaders are GLSL 330, kept to what GLSL 300 es accepts. It
// clears nothing and leaves depth testing off and blending on for straight alpha.
class UiRenderer {
public:
    UiRenderer();
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    // Compiles the shaders and uploads the font atlas; needs a current GL context. False (with `error`) when
    // the shaders do not build.
    bool Init(std::string& error);
    // Draws every live canvas of the scene into a viewport of `viewportPixels`.
    void Draw(const Scene& scene, Vec2 viewportPixels);
    // Draws a list of shapes already built.
    void Draw(const UiPrimitives& primitives, Vec2 viewportPixels);
    // Draws one shape of the next kind not yet drawn, as a frame would but with no area, so that no pixel
    // changes: a software GL builds the code of each program for the state it is drawn with on its first
    // draw, and a first frame that finds it built shows sooner. Kinds go in the order screens use them most
    // (boxes and letters first). False, drawing nothing, once every kind has been drawn (or before Init).
    bool WarmUpStep();

    int LastDrawCalls() const { return _lastDrawCalls; }
    int LastShapeCount() const { return _lastShapes; }

private:
    struct Vertex {
        float position[2];      // screen pixels
        float local[2];         // pixels from the shape's centre; atlas coordinates for a letter
        std::uint8_t color[4];  // straight RGBA
        float a[4];             // shape parameters
        float b[4];
        float c[4];  // unused, softness, lids, unused
    };

    // Shapes of one kind next to each other in drawing order: one draw call.
    struct Run {
        int shape;
        std::size_t firstIndex;
        std::size_t indexCount;
    };
    static constexpr int kShapeKinds = 5;

    void Upload(const UiPrimitives& primitives);

    GlProgram _programs[kShapeKinds];     // one per UiShape
    bool _ready = false;                  // the programs built
    int _warmedUp = 0;                    // kinds WarmUpStep has drawn
    unsigned _vao = 0;                    // vertex layout
    unsigned _vbo = 0;                    // vertices, refilled each frame
    unsigned _ebo = 0;                    // indices, six per shape
    unsigned _atlas = 0;                  // the font atlas (a blank texel without a font)
    std::vector<Vertex> _vertices;        // this frame's vertices
    std::vector<std::uint32_t> _indices;  // this frame's indices
    std::vector<Run> _runs;               // this frame's draw calls
    std::size_t _vboCapacity = 0;         // bytes allocated in _vbo
    std::size_t _eboCapacity = 0;         // bytes allocated in _ebo
    UiPrimitives _primitives;             // this frame's shapes
    int _lastDrawCalls = 0;               // draw calls of the last Draw
    int _lastShapes = 0;                  // shapes of the last Draw
};

}  // namespace engine
