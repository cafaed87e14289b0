// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Scene;

// The forward renderer of a windowed run. Each frame it draws, into the current GL context's default
// framebuffer (or, at a render scale below 1, into a smaller target stretched over it): the sky gradient, the
// sun's shadow map, the scene's opaque meshes (static geometry merged), transparent meshes back to front,
// particles, the debug lines (F3), then the overlays in the order they were added (the UI canvases). The app
// swaps buffers afterwards.
//
// Overlays run with depth testing and face culling off, alpha blending on, and no program or vertex array
// bound; they may change any state (the renderer sets its own again next frame).
class Renderer {
public:
    // What the last frame cost.
    struct Stats {
        int drawCalls = 0;        // main pass, sky and particles included
        int shadowDrawCalls = 0;  // into the shadow maps, both kinds
        int staticShadowDrawCalls =
            0;                   // of those, into the static casters' map (only when the sun's box moves)
        int plainTriangles = 0;  // of the main pass's, those drawn without the shadow lookup
        int triangles = 0;       // main pass
        int staticGroups = 0;    // merged static geometry: one per material and floor cell
        Vec2 sceneSize{0.0f};    // pixels the 3D scene was drawn at (the viewport's at a render scale of 1)
    };

    // What a frame may cost, the same for every renderer; the game's quality settings set it and each frame
    // reads it as it starts.
    struct Quality {
        bool shadows = true;       // the sun casts shadows
        int shadowMapSize = 1024;  // texels a side of the sun's shadow maps, 256..4096
        float renderScale = 1.0f;  // a share (0.25..1) of each renderer's own scale (SetRenderScale): the
                                   // 3D view is drawn at their product and stretched onto the screen
    };
    static void SetQuality(const Quality& quality);
    static const Quality& CurrentQuality();

    // Needs a current OpenGL 3.3 core (or ES 3.0) context. Null with `error` when the shaders or the
    // shadow map cannot be made.
    static std::unique_ptr<Renderer> Create(std::string& error);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Draws the scene as its main camera sees it into a viewport of `viewport` pixels. F3 in the frame's
    // input toggles the debug lines.
    void Render(Scene& scene, Vec2 viewport);

    // The render scale: the share of the viewport's width and height the 3D scene is drawn at. Below 1 the
    // scene (sky, meshes, particles, debug lines) is drawn into a target of that size and stretched over the
    // viewport with bilinear filtering; the overlays (the UI) are always drawn at the viewport's full size.
    // 1, the default, draws straight into the window. Clamped to [kMinRenderScale, 1]; a value that is not a
    // number is taken as 1. The quality's render scale (SetQuality) is a share of it: the scene is drawn at
    // their product, never below kMinRenderScale. A large screen's fill cost falls with the square of it.
    void SetRenderScale(float scale);
    float RenderScale() const { return _renderScale; }
    static constexpr float kMinRenderScale = 0.25f;
    // The scale a viewport of `viewport` pixels is drawn at when nothing else is chosen: 1 up to the pixels
    // of 1280x720, and above that the scale that draws the scene at about that many pixels, in steps of 0.05
    // (0.6 on a 2340x1080 phone; 0.65 at 1920x1080).
    static float DefaultRenderScale(Vec2 viewport);
    // The size the 3D scene is drawn at for `viewport` at `scale`: each side rounded, at least one pixel.
    static Vec2 ScaledSize(Vec2 viewport, float scale);
    const Stats& LastStats() const { return _stats; }
    // Waits until the GL has carried out everything asked of it (benchmarks time whole frames this way).
    void Finish() const;

    // Draws after the 3D scene every frame, in the order added; `draw` gets the viewport size in pixels.
    // Returns an id for RemoveOverlay. Overlays may be added before any renderer exists.
    static int AddOverlay(std::function<void(Vec2 viewport)> draw);
    static void RemoveOverlay(int id);

    // The frame just drawn (before the swap), RGBA, rows bottom-up as the screen's origin; empty before the
    // first frame.
    std::vector<std::uint8_t> ReadPixels() const;
    Vec2 ViewportSize() const { return _viewport; }
    // Reads the frame just drawn (before the swap) and writes it as a PNG. False with `error` on failure.
    bool WriteScreenshot(const std::filesystem::path& file, std::string& error) const;

private:
    Renderer();
    struct Impl;
    std::unique_ptr<Impl> _impl;  // GL objects and per-frame lists
    Stats _stats;                 // the last frame's counts
    Vec2 _viewport{0.0f};         // the last frame's size
    float _renderScale = 1.0f;    // see SetRenderScale
};

}  // namespace engine
