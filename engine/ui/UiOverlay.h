// SPDX-License-Identifier: MIT
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/ui/UiRenderer.h"

namespace engine {

class Scene;

// The canvases drawn as an overlay of the render Renderer: each frame, after the 3D scene, particles and
// debug lines, the UI renderer draws every live canvas of the scene that `scene` names then (it follows
// scene loads). Made once a GL context exists; it takes its overlay away again when it goes, before the
// context does.
class UiOverlay {
public:
    // Null with `error` when the UI's shaders do not build.
    static std::unique_ptr<UiOverlay> Create(std::function<const Scene&()> scene, std::string& error);
    ~UiOverlay();
    UiOverlay(const UiOverlay&) = delete;
    UiOverlay& operator=(const UiOverlay&) = delete;

    // The UI renderer, for its counts of the last frame.
    const UiRenderer& Drawer() const { return _drawer; }
    // See UiRenderer::WarmUpStep: for a start with time to spare before its first frame.
    bool WarmUpStep() { return _drawer.WarmUpStep(); }

private:
    explicit UiOverlay(std::function<const Scene&()> scene);

    std::function<const Scene&()> _scene;  // the scene whose canvases are drawn
    UiRenderer _drawer;                    // draws them
    int _overlayId = 0;                    // the Renderer's id of the overlay; 0 until added
};

}  // namespace engine
