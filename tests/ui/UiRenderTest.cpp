// SPDX-License-Identifier: MIT
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "engine/render/Renderer.h"
#include "engine/render/ShowcaseScene.h"
#include "engine/ui/Font.h"
#include "engine/ui/UiOverlay.h"
#include "tests/support/DrawnScene.h"
#include "tests/support/SceneFixture.h"
#include "tests/ui/PlayHud.h"

using testing_support::SceneFixture;

namespace {

// One pixel of a frame the renderer read back (rows bottom-up, as screen points go).
struct Frame {
    std::vector<std::uint8_t> rgba;
    int width = 0;
    const std::uint8_t* At(int x, int y) const {
        return rgba.data() + (static_cast<std::size_t>(y) * width + x) * 4;
    }
    bool Near(int x, int y, unsigned rgb, int tolerance) const {
        const std::uint8_t* p = At(x, y);
        const engine::Color c = ui_test::Hex(rgb);
        return std::abs(p[0] - static_cast<int>(c.r * 255.0f)) <= tolerance &&
               std::abs(p[1] - static_cast<int>(c.g * 255.0f)) <= tolerance &&
               std::abs(p[2] - static_cast<int>(c.b * 255.0f)) <= tolerance;
    }
    bool Same(const Frame& other, int x, int y, int tolerance) const {
        for (int i = 0; i < 3; ++i) {
            if (std::abs(At(x, y)[i] - other.At(x, y)[i]) > tolerance) return false;
        }
        return true;
    }
};

// The showcase room with the play screen's controls over it.
void BuildRoomWithControls(engine::Scene& s) {
    engine::ShowcaseScene::Build(s);
    ui_test::BuildPlayHud(s, false);
}

// The play screen's controls over the showcase room, drawn for real by the renderer (Mesa's software
// rasteriser under Xvfb) with the canvases as its overlay, written to a PNG and checked in broad strokes: the
// controls' colours where they stand, text in the instruction, and the room untouched between them.
TEST(UiOverlay, DrawsThePlayScreenControlsOverTheRoom) {
    testing_support::DrawnScene gl;
    GP_REQUIRE_DRAWN(gl, gl.OpenWindow(1280, 720));
    std::string& error = gl.error;
    std::unique_ptr<engine::Window>& window = gl.window;
    std::unique_ptr<engine::Renderer>& renderer = gl.renderer;
    const engine::Vec2 size = window->DrawableSize();

    SceneFixture scene(BuildRoomWithControls);
    engine::Input::Current().SetScreenSize(size);
    scene.Step(5);  // the camera rig places the main camera
    auto read = [&] {
        renderer->Render(scene.GetScene(), size);
        return Frame{renderer->ReadPixels(), static_cast<int>(renderer->ViewportSize().x)};
    };
    const Frame room = read();
    ASSERT_FALSE(room.rgba.empty());

    std::unique_ptr<engine::UiOverlay> ui =
        engine::UiOverlay::Create([&]() -> const engine::Scene& { return scene.GetScene(); }, error);
    ASSERT_TRUE(ui) << error;
    const Frame hud = read();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    // Shapes of one kind drawn one after another share a draw call.
    EXPECT_GT(ui->Drawer().LastDrawCalls(), 0);
    EXPECT_LT(ui->Drawer().LastDrawCalls(), ui->Drawer().LastShapeCount() / 2);
    const char* out = std::getenv("GP_UI_SCREENSHOT");
    ASSERT_TRUE(renderer->WriteScreenshot(out ? out : "ui_play_hud.png", error)) << error;
    window->SwapBuffers();

    // At 1280x720 one canvas unit is two thirds of a pixel.
    EXPECT_TRUE(hud.Near(1100, 133, 0xFF8A3D, 8)) << "the jump button's orange, beside its arrow";
    EXPECT_TRUE(hud.Near(1000, 127, 0x3DB6B0, 8)) << "the sprint button's teal, above its chevrons";
    EXPECT_TRUE(hud.Near(222, 239, 0xFFFFFF, 6)) << "the knob, pulled up and right";
    EXPECT_FALSE(hud.Near(193, 180 + 100, 0xFFFFFF, 6)) << "the base under the knob is see-through";
    EXPECT_FALSE(room.Near(1100, 133, 0xFF8A3D, 8)) << "the orange is the overlay's, not the room's";
    // Between the controls the room shows as the renderer drew it.
    for (const auto& [x, y] : {std::pair{900, 300}, std::pair{640, 450}, std::pair{400, 120}}) {
        EXPECT_TRUE(hud.Same(room, x, y, 2)) << x << "," << y;
    }
    // The instruction's text: dark letters in the light panel.
    int dark = 0;
    for (int x = 420; x < 860; ++x) {
        for (int y = 640; y < 680; ++y) dark += hud.At(x, y)[0] < 150 ? 1 : 0;
    }
    if (engine::Font::Default()) {
        EXPECT_GT(dark, 500) << "letters in the instruction";
    }
    ui.reset();
    const Frame after = read();
    EXPECT_TRUE(after.Same(room, 1100, 133, 2)) << "the overlay is gone with its UiOverlay";
}

// A start draws each of the overlay's programs once before its first frame, so that the software GL has built
// them: the drawing must leave every pixel as it was, and the frame after it must be the frame a start
// without it shows.
TEST(UiOverlay, WarmingUpChangesNoPixelAndNotTheFrameAfter) {
    testing_support::DrawnScene gl;
    GP_REQUIRE_DRAWN(gl, gl.OpenWindow(640, 360));
    std::string& error = gl.error;
    std::unique_ptr<engine::Window>& window = gl.window;
    std::unique_ptr<engine::Renderer>& renderer = gl.renderer;
    const engine::Vec2 size = window->DrawableSize();
    SceneFixture scene(BuildRoomWithControls);
    engine::Input::Current().SetScreenSize(size);
    scene.Step(5);
    auto overlay = [&] {
        return engine::UiOverlay::Create([&]() -> const engine::Scene& { return scene.GetScene(); }, error);
    };
    // Bounded, so that a warm-up that never ends fails rather than hangs.
    auto warmUp = [](engine::UiOverlay& ui) {
        int steps = 0;
        while (steps < 100 && ui.WarmUpStep()) ++steps;
        return steps;
    };

    std::unique_ptr<engine::UiOverlay> cold = overlay();
    ASSERT_TRUE(cold) << error;
    renderer->Render(scene.GetScene(), size);
    const std::vector<std::uint8_t> coldFrame = renderer->ReadPixels();
    ASSERT_FALSE(coldFrame.empty());
    cold.reset();

    std::unique_ptr<engine::UiOverlay> warm = overlay();
    ASSERT_TRUE(warm) << error;
    const int steps = warmUp(*warm);
    EXPECT_GT(steps, 0) << "a fresh overlay has programs to draw";
    EXPECT_LT(steps, 100) << "the warm-up ends";
    EXPECT_FALSE(warm->WarmUpStep()) << "once done, it draws nothing more";
    EXPECT_EQ(renderer->ReadPixels(), coldFrame) << "the warm-up drew nothing into the frame on screen";
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    renderer->Render(scene.GetScene(), size);
    EXPECT_EQ(renderer->ReadPixels(), coldFrame) << "the frame after the warm-up is the frame without it";
}

}  // namespace
