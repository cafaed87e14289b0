// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/Time.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "game/shell/SceneFade.h"
#include "tests/shell/ShellTestScene.h"
#include "tests/support/SceneFixture.h"

using game::SceneFade;
using testing_support::SceneFixture;

namespace {
// What the end of each frame showed: the overlay's opacity (-1 once it is gone) and the scene then loaded.
struct FrameSeen {
    float opacity;
    std::string scene;
};

struct FadeFixture : ::testing::Test {
    SceneFixture scene{[](engine::Scene& s) { s.CreateNode("Menu"); }};
    std::vector<FrameSeen> frames;
    FadeFixture() {
        scene.AddScene("Next", [](engine::Scene& s) { s.CreateNode("House"); });
        scene.GetEngine().SetFrameEndHook([this](std::int64_t) {
            engine::Node* node = scene.Find("/SceneFade");
            const SceneFade* fade = node ? node->GetComponent<SceneFade>() : nullptr;
            frames.push_back({fade ? fade->opacity : -1.0f, engine::SceneManager::Current()->ActiveSceneName()});
        });
    }
};
}  // namespace

TEST_F(FadeFixture, DarkensOverHalfHoldsOneFrameLoadsThenClearsAndGoes) {
    constexpr float kDuration = 1.0f;
    constexpr float kHalf = kDuration / 2.0f;
    const float dt = SceneFixture::kStep;
    SceneFade& fade = SceneFade::Begin(scene.GetScene(), "Next", kDuration, {0.0f, 0.0f, 0.0f, 1.0f});
    EXPECT_EQ(fade.opacity, 0.0f);  // shown at 0 by the call
    scene.Step(80);

    // In: min(1, t / half) each frame until t reaches half.
    std::size_t k = 0;
    while (k < frames.size() && frames[k].opacity < 1.0f) {
        EXPECT_NEAR(frames[k].opacity, std::min(1.0f, static_cast<float>(k + 1) * dt / kHalf), 1e-4f) << k;
        EXPECT_EQ(frames[k].scene, "Test");
        ++k;
    }
    const std::size_t firstFull = k;
    EXPECT_NEAR(static_cast<float>(firstFull + 1) * dt, kHalf, dt * 1.01f);
    // Full on the frame t reached half, then one more frame at 1; the new scene is there at its end.
    ASSERT_LT(firstFull + 2, frames.size());
    EXPECT_EQ(frames[firstFull].opacity, 1.0f);
    EXPECT_EQ(frames[firstFull].scene, "Test");
    EXPECT_EQ(frames[firstFull + 1].opacity, 1.0f);
    EXPECT_EQ(frames[firstFull + 1].scene, "Next");

    // Out: max(0, 1 - t / half), t counted again from the load, until t reaches half.
    std::size_t j = firstFull + 2;
    while (j < frames.size() && frames[j].opacity > 0.0f) {
        const float t = static_cast<float>(j - firstFull - 1) * dt;
        EXPECT_NEAR(frames[j].opacity, std::max(0.0f, 1.0f - t / kHalf), 1e-4f) << j;
        ++j;
    }
    ASSERT_LT(j + 2, frames.size());
    EXPECT_NEAR(static_cast<float>(j - firstFull - 1) * dt, kHalf, dt * 1.01f);
    // Clear on the frame t reached half, clear for one more frame, and gone with its canvas at its end.
    EXPECT_EQ(frames[j].opacity, 0.0f);
    EXPECT_EQ(frames[j + 1].opacity, -1.0f);
    EXPECT_EQ(scene.Find("/SceneFade"), nullptr);
    EXPECT_TRUE(engine::CanvasesInDrawOrder(scene.GetScene()).empty());
    EXPECT_NE(scene.Find("/House"), nullptr);
}

TEST_F(FadeFixture, TheOverlayCoversTheScreenOnTopOfEveryCanvasAndTakesThePresses) {
    scene.GetScene().CreateNode("Hud").AddComponent<engine::Canvas>().sortOrder = 50;
    SceneFade& fade = SceneFade::Begin(scene.GetScene(), "Next", 1.0f, {0.2f, 0.1f, 0.0f, 1.0f});
    scene.Step(10);
    const auto canvases = engine::CanvasesInDrawOrder(scene.GetScene());
    ASSERT_FALSE(canvases.empty());
    EXPECT_EQ(&canvases.back()->GetNode(), &fade.GetNode());
    const engine::Vec2 screen = engine::Canvas::ScreenSize();
    for (engine::Vec2 point : {engine::Vec2{1.0f, 1.0f}, screen * 0.5f, screen - engine::Vec2{1.0f}}) {
        const auto hits = engine::RaycastAll(scene.GetScene(), point);
        ASSERT_FALSE(hits.empty());
        EXPECT_EQ(hits.front().graphic, fade.overlay.Get());
    }
    EXPECT_NEAR(fade.overlay->color.a, fade.opacity, 1e-6f);
    EXPECT_FLOAT_EQ(fade.overlay->color.r, 0.2f);
}

TEST_F(FadeFixture, AZeroDurationStillLoadsAndCleansUp) {
    SceneFade::Begin(scene.GetScene(), "Next", 0.0f, {0.0f, 0.0f, 0.0f, 1.0f});
    scene.Step(6);
    EXPECT_NE(scene.Find("/House"), nullptr);
    EXPECT_EQ(scene.Find("/SceneFade"), nullptr);
}
