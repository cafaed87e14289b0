// SPDX-License-Identifier: MIT
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/render/ShowcaseScene.h"
#include "tests/support/DrawnScene.h"

using engine::Vec2;
using engine::Vec3;

namespace {
constexpr int kWidth = 640;
constexpr int kHeight = 360;

// The showcase room, standing still, drawn by the real renderer into a real (Xvfb, Mesa software) window.
class RenderScale : public ::testing::Test {
protected:
    void SetUp() override {
        GP_OPEN_DRAWN_SCENE(drawn, engine::ShowcaseScene::kName, engine::ShowcaseScene::Build, kWidth,
                            kHeight, false);
        if (drawn.window->DrawableSize() != Vec2(kWidth, kHeight))
            GTEST_SKIP() << "the window is not 640x360";
        for (int i = 0; i < 5; ++i) drawn.runner->Frame();
    }
    void TearDown() override {
        for (int id : overlays) engine::Renderer::RemoveOverlay(id);
    }

    // The scene drawn again, as it stands, at `scale`.
    std::vector<std::uint8_t> Draw(float scale) {
        drawn.renderer->SetRenderScale(scale);
        drawn.renderer->Render(drawn.runner->GetScene(), drawn.window->DrawableSize());
        return drawn.renderer->ReadPixels();
    }

    testing_support::DrawnScene drawn;
    std::vector<int> overlays;
};

// The mean colour (0..255) of each 16x16 tile of a 640x360 frame.
std::vector<Vec3> Tiles(const std::vector<std::uint8_t>& pixels) {
    constexpr int kTile = 16;
    std::vector<Vec3> tiles;
    for (int ty = 0; ty + kTile <= kHeight; ty += kTile) {
        for (int tx = 0; tx + kTile <= kWidth; tx += kTile) {
            Vec3 sum(0.0f);
            for (int y = ty; y < ty + kTile; ++y) {
                for (int x = tx; x < tx + kTile; ++x) {
                    const std::size_t i = (static_cast<std::size_t>(y) * kWidth + x) * 4;
                    sum += Vec3(pixels[i], pixels[i + 1], pixels[i + 2]);
                }
            }
            tiles.push_back(sum / static_cast<float>(kTile * kTile));
        }
    }
    return tiles;
}
}  // namespace

TEST_F(RenderScale, TheSmallerSceneFillsTheWholeWindowAndLooksTheSame) {
    const std::vector<Vec3> full = Tiles(Draw(1.0f));
    EXPECT_EQ(drawn.renderer->LastStats().sceneSize, Vec2(kWidth, kHeight));
    for (const float scale : {0.75f, 0.5f}) {
        const std::vector<std::uint8_t> pixels = Draw(scale);
        ASSERT_EQ(pixels.size(), static_cast<std::size_t>(kWidth * kHeight * 4)) << "scale " << scale;
        EXPECT_EQ(drawn.renderer->LastStats().sceneSize,
                  Vec2(std::round(kWidth * scale), std::round(kHeight * scale)));
        // Tile by tile the stretched picture matches the full one: the room stands where it stood, in its
        // colours, to the edges of the window; only the edges within a tile are softer.
        const std::vector<Vec3> scaled = Tiles(pixels);
        float worst = 0.0f;
        float total = 0.0f;
        for (std::size_t t = 0; t < full.size(); ++t) {
            const Vec3 d = glm::abs(scaled[t] - full[t]);
            worst = std::max({worst, d.r, d.g, d.b});
            total += (d.r + d.g + d.b) / 3.0f;
        }
        EXPECT_LT(total / static_cast<float>(full.size()), 2.0f) << "scale " << scale;
        EXPECT_LT(worst, 24.0f) << "scale " << scale;
    }
}

TEST_F(RenderScale, TheOverlaysAreDrawnAtTheWindowsFullSize) {
    // A one-pixel magenta column at an odd x: stretched from a half-size target it would be two pixels wide
    // or blurred away.
    Vec2 seen{0.0f};
    overlays.push_back(engine::Renderer::AddOverlay([&](Vec2 viewport) {
        seen = viewport;
        glEnable(GL_SCISSOR_TEST);
        glScissor(101, 0, 1, kHeight);
        glClearColor(1.0f, 0.0f, 1.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glDisable(GL_SCISSOR_TEST);
    }));
    const std::vector<std::uint8_t> pixels = Draw(0.5f);
    EXPECT_EQ(seen, Vec2(kWidth, kHeight));
    const auto magenta = [&](int x, int y) {
        const std::size_t i = (static_cast<std::size_t>(y) * kWidth + x) * 4;
        return pixels[i] == 255 && pixels[i + 1] == 0 && pixels[i + 2] == 255;
    };
    for (const int y : {0, kHeight / 2, kHeight - 1}) {
        EXPECT_TRUE(magenta(101, y)) << "y " << y;
        EXPECT_FALSE(magenta(100, y)) << "y " << y;
        EXPECT_FALSE(magenta(102, y)) << "y " << y;
    }
}

TEST_F(RenderScale, BackAtOneTheSceneIsDrawnStraightIntoTheWindowAsBefore) {
    const std::vector<std::uint8_t> before = Draw(1.0f);
    Draw(0.6f);
    EXPECT_EQ(Draw(1.0f), before) << "the same frame, pixel for pixel";
    EXPECT_EQ(drawn.renderer->LastStats().sceneSize, Vec2(kWidth, kHeight));
}

TEST_F(RenderScale, KeepsToItsRange) {
    struct Case {
        float asked;
        float kept;
    };
    for (const Case c :
         {Case{0.6f, 0.6f}, Case{1.0f, 1.0f}, Case{1.5f, 1.0f}, Case{0.1f, 0.25f}, Case{0.0f, 0.25f},
          Case{-2.0f, 0.25f}, Case{std::numeric_limits<float>::quiet_NaN(), 1.0f},
          Case{std::numeric_limits<float>::infinity(), 1.0f}}) {
        drawn.renderer->SetRenderScale(c.asked);
        EXPECT_EQ(drawn.renderer->RenderScale(), c.kept) << "asked " << c.asked;
    }
    // A tiny viewport still draws at least a pixel a side.
    EXPECT_EQ(engine::Renderer::ScaledSize({2.0f, 1.0f}, 0.25f), Vec2(1.0f, 1.0f));
}

TEST(DefaultRenderScale, DrawsLargeScreensAtAboutTheCostOf720p) {
    struct Case {
        Vec2 viewport;
        float scale;
    };
    for (const Case c :
         {Case{{640.0f, 360.0f}, 1.0f}, Case{{1280.0f, 720.0f}, 1.0f}, Case{{1280.0f, 800.0f}, 0.9f},
          Case{{1920.0f, 1080.0f}, 0.65f}, Case{{2340.0f, 1080.0f}, 0.6f}, Case{{2560.0f, 1440.0f}, 0.5f},
          Case{{7680.0f, 4320.0f}, 0.25f}, Case{{0.0f, 0.0f}, 1.0f}}) {
        const float scale = engine::Renderer::DefaultRenderScale(c.viewport);
        EXPECT_NEAR(scale, c.scale, 1e-5f) << c.viewport.x << "x" << c.viewport.y;
        if (scale == engine::Renderer::kMinRenderScale) continue;  // as small as it goes
        const Vec2 drawn = engine::Renderer::ScaledSize(c.viewport, scale);
        EXPECT_LE(drawn.x * drawn.y, 1280.0f * 720.0f * 1.01f) << c.viewport.x << "x" << c.viewport.y;
    }
}
