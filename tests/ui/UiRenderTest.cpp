// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>
#include <epoxy/gl.h>

#include <cstdlib>

#include "engine/platform/Window.h"
#include "engine/ui/Font.h"
#include "engine/ui/ScreenCapture.h"
#include "engine/ui/UiRenderer.h"
#include "tests/support/SceneFixture.h"
#include "tests/ui/PlayHud.h"

using testing_support::SceneFixture;

namespace {

// The play screen drawn for real (Mesa's software rasteriser under Xvfb), written to a PNG and checked in
// broad strokes: the colours of the controls where they stand, text in the instruction, the wall between.
TEST(UiRenderer, DrawsThePlayScreenControlsInOneDrawCall) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (run under xvfb-run)";
    engine::WindowConfig config;
    config.width = 1280;
    config.height = 720;
    config.vsync = false;
    std::string error;
    std::unique_ptr<engine::Window> window = engine::Window::Open(config, error);
    ASSERT_TRUE(window) << error;
    const engine::Vec2 size = window->DrawableSize();

    SceneFixture scene;
    engine::Input::Current().SetScreenSize(size);
    ui_test::BuildPlayHud(scene.GetScene(), true);
    engine::UiRenderer renderer;
    ASSERT_TRUE(renderer.Init(error)) << error;

    const engine::Color wall = ui_test::Hex(0xF3DDB8);
    glClearColor(wall.r, wall.g, wall.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    renderer.Draw(scene.GetScene(), size);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_EQ(renderer.LastDrawCalls(), 1);
    glFinish();
    const engine::ScreenPixels pixels = engine::ReadScreen(static_cast<int>(size.x), static_cast<int>(size.y));
    const char* out = std::getenv("GP_UI_SCREENSHOT");
    ASSERT_TRUE(engine::WritePng(pixels, out ? out : "ui_play_hud.png", error)) << error;
    window->SwapBuffers();

    // At 1280x720 one canvas unit is two thirds of a pixel.
    auto near = [&](int x, int y, unsigned rgb, int tolerance) {
        const std::uint8_t* p = pixels.At(x, y);
        const engine::Color c = ui_test::Hex(rgb);
        return std::abs(p[0] - static_cast<int>(c.r * 255.0f)) <= tolerance &&
               std::abs(p[1] - static_cast<int>(c.g * 255.0f)) <= tolerance &&
               std::abs(p[2] - static_cast<int>(c.b * 255.0f)) <= tolerance;
    };
    EXPECT_TRUE(near(1100, 133, 0xFF8A3D, 8)) << "the jump button's orange, beside its arrow";
    EXPECT_TRUE(near(1000, 127, 0x3DB6B0, 8)) << "the sprint button's teal, above its chevrons";
    EXPECT_TRUE(near(900, 300, 0xF3DDB8, 3)) << "the wall between the controls";
    EXPECT_TRUE(near(222, 239, 0xFFFFFF, 6)) << "the knob, pulled up and right";
    EXPECT_FALSE(near(193, 180 + 100, 0xFFFFFF, 6)) << "the base under the knob is see-through";
    // The instruction's text: dark letters in the light panel.
    int dark = 0;
    for (int x = 420; x < 860; ++x) {
        for (int y = 640; y < 680; ++y) dark += pixels.At(x, y)[0] < 150 ? 1 : 0;
    }
    if (engine::Font::Default()) {
        EXPECT_GT(dark, 500) << "letters in the instruction";
    }
}

}  // namespace
