// SPDX-License-Identifier: MIT
#include "engine/render/Renderer.h"

#include <algorithm>
#include <map>
#include <stb/stb_image_write.h>
#include <vector>

#include "engine/core/Input.h"
#include "engine/render/DebugLines.h"
#include "engine/render/detail/RendererImpl.h"

namespace engine {
namespace {
// Draws a frame in two stages: the RendererState inside Impl draws the 3D scene and fills in the
// stats, then the overlays run over it at full viewport size. Overlays and quality are shared by
// every renderer, so the static calls work before one exists. Render stores the viewport size, and
// ReadPixels and WriteScreenshot go by it, so they give a picture only after a Render.
struct Overlays {
    std::map<int, std::function<void(Vec2)>> draws;  // by id, which is also the order added
    int nextId = 1;
};
// Built on first use, so an overlay can be added even while other globals are still being
// constructed.
Overlays& TheOverlays() {
    static Overlays overlays;
    return overlays;
}
Renderer::Quality gQuality;  // what every renderer draws at
}  // namespace

void Renderer::SetQuality(const Quality& quality) {
    gQuality.shadows = quality.shadows;
    // Out-of-range values are pulled in, not refused: 8192 is stored as 4096, and 100 as 256.
    gQuality.shadowMapSize = std::clamp(quality.shadowMapSize, 256, 4096);
    gQuality.renderScale = std::clamp(quality.renderScale, 0.25f, 1.0f);
}
const Renderer::Quality& Renderer::CurrentQuality() {
    return gQuality;
}

struct Renderer::Impl {
    render_detail::RendererState state;  // the GL side
};

Renderer::Renderer() : _impl(std::make_unique<Impl>()) {}
// Defined here because deleting _impl needs the complete Impl, which the header only declares.
Renderer::~Renderer() = default;

std::unique_ptr<Renderer> Renderer::Create(std::string& error) {
    // The constructor is private, out of make_unique's reach.
    auto renderer = std::unique_ptr<Renderer>(new Renderer());
    if (!renderer->_impl->state.Init(error)) return nullptr;
    return renderer;
}

void Renderer::Render(Scene& scene, Vec2 viewport) {
    if (Input::Current().GetKeyDown("F3")) DebugLines::Toggle();
    _viewport = viewport;
    _stats = Stats{};
    _impl->state.Render(scene, viewport, gQuality, _stats);

    glViewport(0, 0, static_cast<GLsizei>(viewport.x), static_cast<GLsizei>(viewport.y));
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(0);
    glBindVertexArray(0);
    // A copy: an overlay may add or remove overlays while drawing.
    const auto draws = TheOverlays().draws;
    // Since this walks the copy, an overlay removed during the loop is still called this frame,
    // and one added waits for the next.
    for (const auto& [id, draw] : draws) draw(viewport);
}

void Renderer::Finish() const { glFinish(); }

int Renderer::AddOverlay(std::function<void(Vec2 viewport)> draw) {
    Overlays& overlays = TheOverlays();
    const int id = overlays.nextId++;
    overlays.draws.emplace(id, std::move(draw));
    return id;
}

void Renderer::RemoveOverlay(int id) { TheOverlays().draws.erase(id); }

std::vector<std::uint8_t> Renderer::ReadPixels() const {
    const int w = static_cast<int>(_viewport.x);
    const int h = static_cast<int>(_viewport.y);
    if (w <= 0 || h <= 0) return {};
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w) * h * 4);
    // The buffer holds exactly w * 4 bytes a row. At an alignment of 8, a width of 3 would take 16
    // bytes instead of 12 and run past its end.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

bool Renderer::WriteScreenshot(const std::filesystem::path& file, std::string& error) const {
    const int w = static_cast<int>(_viewport.x);
    const int h = static_cast<int>(_viewport.y);
    const std::vector<std::uint8_t> pixels = ReadPixels();
    if (pixels.empty()) {
        error = "render: no frame has been drawn to take a screenshot of";
        return false;
    }
    // GL's rows run bottom-up; PNG's top-down.
    std::vector<std::uint8_t> flipped(pixels.size());
    for (int y = 0; y < h; ++y) {
        std::copy_n(pixels.begin() + static_cast<std::ptrdiff_t>(y) * w * 4, w * 4,
                    flipped.begin() + static_cast<std::ptrdiff_t>(h - 1 - y) * w * 4);
    }
    // Blending also writes alpha: 0.5 drawn over 1 leaves 0.75. Without this the PNG would be
    // see-through there.
    for (std::size_t i = 3; i < flipped.size(); i += 4) flipped[i] = 255;
    if (!stbi_write_png(file.string().c_str(), w, h, 4, flipped.data(), w * 4)) {
        error = "render: cannot write the screenshot " + file.string();
        return false;
    }
    return true;
}

}  // namespace engine
