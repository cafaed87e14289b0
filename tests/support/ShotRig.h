// SPDX-License-Identifier: MIT
#pragma once
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/UiOverlay.h"

namespace testing_support {

// Draws a scene through the real renderer in a window (1280x720 unless asked otherwise, under xvfb-run): as
// the game draws it, through its own cameras with its canvases over them, or from a camera of the test's own
// in place of the scene's camera rig. Open the rig first: the scene wants the window's size.
class ShotRig {
public:
    // False, with the reason in `skip`, when there is no display or no GL window.
    bool Open(std::string& skip, int width = 1280, int height = 720);
    engine::Vec2 ViewportSize() const { return _window->DrawableSize(); }
    engine::Renderer& GetRenderer() { return *_renderer; }

    // From now on the engine's frames are drawn through the scene's own cameras, its canvases over them.
    void Draw(engine::Engine& engine);
    // From now on the engine's frames are drawn, seen from `eye` looking at `target`; the scene's own cameras
    // and their brains are switched off.
    void Watch(engine::Engine& engine, engine::Vec3 eye, engine::Vec3 target, float fieldOfView);
    // Writes the last frame as NAME.png into $GINGERPAW_SHOT_DIR when that is set (the docs/ screenshots).
    void SaveIfAsked(const std::string& name);

private:
    std::unique_ptr<engine::Window> _window;
    std::unique_ptr<engine::Renderer> _renderer;
    std::unique_ptr<engine::UiOverlay> _canvases;  // the canvases over the scene, when drawn; goes first
};

}  // namespace testing_support
