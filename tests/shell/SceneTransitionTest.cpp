// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "game/shell/SceneFade.h"
#include "tests/shell/ShellTestScene.h"
#include "tests/support/RecordingAnalytics.h"
#include "tests/support/SceneFixture.h"

using game::AdManager;
using game::SceneTransition;
using testing_support::RecordingAnalytics;
using testing_support::SceneFixture;

namespace {
// Clicks the menu's play button and checks the fade, banner, analytics lines and ad requests that
// follow from its target. Services and the recorder are built before the scene, so they are in
// place when the menu's components start. The constructor runs two frames, then drops the lines
// recorded so far and raises the banner, so what a test sees stems from its own click.
struct TransitionFixture : ::testing::Test {
    shell_test::FreshServices services;
    RecordingAnalytics analytics;
    SceneFixture scene{shell_test::BuildMenu};
    TransitionFixture() {
        scene.Step(2);
        analytics.lines.clear();
        // A banner shown by someone else: every mode start hides it.
        services.mediation->SetBannerActive(true);
    }
    SceneTransition& Play() { return *scene.Find<SceneTransition>("/UI/PlayButton"); }
    // Press the play button; report what the fade looked like when the call returned.
    game::SceneFade* Press() {
        scene.Find<engine::UiButton>("/UI/PlayButton")->Click();
        engine::Node* fade = scene.Find("/SceneFade");
        // No step runs between click and lookup, so the click itself must have created the fade;
        // null means there is none.
        return fade ? fade->GetComponent<game::SceneFade>() : nullptr;
    }
};
}  // namespace

TEST_F(TransitionFixture, TheSandboxStartPassesTheGateWithTheFadeInsideAndReportsStartSandboxScene) {
    Play().scene = "SandboxScene";
    game::SceneFade* fade = Press();
    EXPECT_EQ(AdManager::Instance->interstitialRequests, 1);
    ASSERT_NE(fade, nullptr);  // the continuation ran inside the gate's call
    EXPECT_EQ(fade->scene, "SandboxScene");
    EXPECT_FALSE(services.mediation->IsBannerActive());
    EXPECT_EQ(analytics.lines,
              (std::vector<std::string>{"1 custom StartSandboxScene", "2 event StartSandboxScene", "2 send"}));
}

TEST_F(TransitionFixture, AnyOtherTargetFadesHidesTheBannerAndReportsStartStorySceneWithoutTheGate) {
    // A different letter case or an empty name counts as a story start too, so the match with
    // SandboxScene is exact.
    for (const char* target : {"CutScene1", "StoryScene", "sandboxscene", ""}) {
        SCOPED_TRACE(target);
        analytics.lines.clear();
        services.mediation->SetBannerActive(true);
        Play().scene = target;
        game::SceneFade* fade = Press();
        ASSERT_NE(fade, nullptr);
        EXPECT_EQ(fade->scene, target);
        EXPECT_FALSE(services.mediation->IsBannerActive());
        EXPECT_EQ(AdManager::Instance->interstitialRequests, 0);
        EXPECT_EQ(analytics.lines,
                  (std::vector<std::string>{"1 custom StartStoryScene", "2 event StartStoryScene", "2 send"}));
        // Removed before the next pass, or Press could find this fade instead of the new one.
        fade->GetNode().Destroy();
        scene.Step(1);
    }
}

TEST_F(TransitionFixture, TheFadeUsesTheButtonsDurationAndColour) {
    Play().duration = 0.4f;
    Play().color = {1.0f, 0.5f, 0.0f, 0.8f};
    game::SceneFade* fade = Press();
    ASSERT_NE(fade, nullptr);
    EXPECT_FLOAT_EQ(fade->duration, 0.4f);
    scene.StepSeconds(0.1f);
    const engine::Color shown = fade->overlay->color;
    EXPECT_FLOAT_EQ(shown.r, 1.0f);
    EXPECT_FLOAT_EQ(shown.g, 0.5f);
    // After 0.1 s of 0.4 s the alpha is already half of 0.8, so 0.4; the plain elapsed share would
    // give 0.2.
    EXPECT_NEAR(shown.a, 0.8f * 0.5f, 1e-4f);
}

TEST_F(TransitionFixture, WithNoGateInTheGameTheSandboxStillStarts) {
    AdManager::Instance->GetNode().Destroy();
    // The destroyed gate has to be gone from Instance before the click.
    scene.Step(1);
    ASSERT_EQ(AdManager::Instance, nullptr);
    Play().scene = "SandboxScene";
    ASSERT_NE(Press(), nullptr);
    EXPECT_EQ(analytics.lines.front(), "1 custom StartSandboxScene");
}
