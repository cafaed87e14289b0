// SPDX-License-Identifier: MIT
// The cut-scene scenes lead on, skipped or from their closing panel, through their scene change: the opening
// into the story house, the endings back to the menu.
#include <gtest/gtest.h>

#include "game/story/SkipCutSceneButton.h"
#include "tests/support/StoryHouse.h"

namespace story_test {
namespace {

struct FlowCase {
    const char* scene;
    const char* next;
};

class CutSceneFlow : public ::testing::TestWithParam<FlowCase> {};

// A press of the skip button (where it stands on the screen) leads on at once; its arrows show only after
// the first tenth of a second.
TEST_P(CutSceneFlow, TheSkipButtonLeadsOn) {
    const FlowCase& c = GetParam();
    StoryHouse scene({.scene = c.scene, .screen = {1280.0f, 720.0f}});
    ASSERT_TRUE(scene.loaded);
    auto* skip = scene.Find("/CutScene/UI/SkipButton")->GetComponent<game::SkipCutSceneButton>();
    ASSERT_NE(skip, nullptr);
    ASSERT_FALSE(skip->rightArrows.empty());
    scene.Step();
    EXPECT_FALSE(skip->rightArrows[0]->IsEnabled());
    scene.Seconds(0.05f);
    EXPECT_FALSE(skip->rightArrows[0]->IsEnabled());
    scene.Seconds(0.1f);
    EXPECT_TRUE(skip->rightArrows[0]->IsEnabled());

    const engine::Vec2 at = skip->GetComponent<engine::UiRect>()->ScreenRect().Center();
    testing_support::QueueTouch(engine::TouchPhase::Began, 3, at);
    scene.Step();
    testing_support::QueueTouch(engine::TouchPhase::Ended, 3, at);
    scene.Step(2);
    EXPECT_EQ(scene.SceneName(), c.next);
}

// Left to run, the film ends on its closing panel, which stays until its button leads on.
TEST_P(CutSceneFlow, WatchedToTheEndItShowsItsClosingPanel) {
    const FlowCase& c = GetParam();
    StoryHouse scene({.scene = c.scene, .screen = {1280.0f, 720.0f}});
    ASSERT_TRUE(scene.loaded);
    engine::Node& end = *scene.Find("/CutScene/UI/End");
    EXPECT_FALSE(end.IsActiveSelf());
    ASSERT_TRUE(scene.FramesUntil([&] { return end.IsActiveSelf(); }, 10.0f));
    EXPECT_FALSE(scene.Find("/CutScene/UI/SkipButton")->IsActiveSelf());
    scene.Seconds(3.0f);
    EXPECT_EQ(scene.SceneName(), c.scene) << "the panel waits for the player";
    engine::Node& button = *end.Children().back();
    const engine::Vec2 at = button.GetComponent<engine::UiRect>()->ScreenRect().Center();
    testing_support::QueueTouch(engine::TouchPhase::Began, 5, at);
    scene.Step();
    testing_support::QueueTouch(engine::TouchPhase::Ended, 5, at);
    scene.Step(2);
    EXPECT_EQ(scene.SceneName(), c.next);
    EXPECT_EQ(scene.log.Count("missing reference"), 0) << scene.log.All();
}

INSTANTIATE_TEST_SUITE_P(Scenes, CutSceneFlow,
                         ::testing::Values(FlowCase{"CutScene1", "StoryScene"},
                                           FlowCase{"CutScene3", "MainMenu"},
                                           FlowCase{"CutScene4", "MainMenu"}),
                         [](const ::testing::TestParamInfo<FlowCase>& param) { return param.param.scene; });

}  // namespace
}  // namespace story_test
