// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/CodeSceneSource.h"

namespace testing_support {

// A window with the real renderer on it and, once a scene is loaded, an engine that draws it after each
// frame: the set-up of every test that looks at what was drawn (Mesa's software rasteriser under Xvfb).
struct DrawnScene {
    enum class Opened {
        Ready,
        NoWindow,  // no display, or no GL window on it: the test is skipped
        Failed,    // the renderer or the scene did not come up: the test fails, `error` says why
    };

    std::unique_ptr<engine::Window> window;
    std::unique_ptr<engine::Renderer> renderer;
    engine::CodeSceneSource source;
    std::unique_ptr<engine::Engine> runner;
    std::string error;

    // Opens a `width` x `height` window and its renderer, the game's components registered.
    Opened OpenWindow(int width, int height);
    // Then loads the scene `build` makes as `name`, drawn after every frame unless `drawEachFrame` is false
    // (again for another scene in the same window: the engine of the one before is let go first).
    Opened Load(const std::string& name, engine::CodeSceneSource::Builder build, bool drawEachFrame = true);
    // Both in one.
    Opened Open(const std::string& name, engine::CodeSceneSource::Builder build, int width, int height,
                bool drawEachFrame = true);

    engine::Scene& GetScene() { return runner->GetScene(); }
};

// The luminance (0..255) of the pixel where the main camera sees `world`, in `pixels` (RGBA rows from the
// bottom, `size` wide and high); a point off screen or behind the camera fails the test.
float LuminanceAt(const std::vector<std::uint8_t>& pixels, engine::Vec2 size, engine::Vec3 world);

}  // namespace testing_support

// Skips the test where `opening` (a DrawnScene's Open, Load or OpenWindow) finds no display or window, and
// fails it where the renderer or the scene does not come up.
#define GP_REQUIRE_DRAWN(drawn, opening)                       \
    switch (opening) {                                         \
        case testing_support::DrawnScene::Opened::Ready:       \
            break;                                             \
        case testing_support::DrawnScene::Opened::NoWindow:    \
            GTEST_SKIP() << "no GL window: " << (drawn).error; \
        case testing_support::DrawnScene::Opened::Failed:      \
            FAIL() << (drawn).error;                           \
    }

// Opens `drawn` with its Open's arguments, as above.
#define GP_OPEN_DRAWN_SCENE(drawn, ...) GP_REQUIRE_DRAWN(drawn, (drawn).Open(__VA_ARGS__))
