// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "tests/shell/ShellTestScene.h"
#include "tests/support/SceneFixture.h"

using game::GameMode;
using game::MainMenu;
using game::SceneTransition;
using testing_support::SceneFixture;

namespace {
// Presses the menu's mode button, or calls MainMenu directly, and compares the chosen mode with
// what the scene shows for it. ExpectShows reads the mode from the MainMenu::Instance singleton
// and the rest from the scene: two pictures, one label and the scene name held by the play button.
// The services are declared before the scene, so they are set up first and outlive it.
struct MenuFixture : ::testing::Test {
    shell_test::FreshServices services;
    SceneFixture scene{shell_test::BuildMenu};

    void PressModeButton() { scene.Find<engine::UiButton>("/UI/ModeButton")->Click(); }
    void ExpectShows(GameMode mode, const char* label, const char* target) {
        MainMenu& menu = *MainMenu::Instance;
        EXPECT_EQ(menu.gameMode, mode);
        EXPECT_EQ(scene.Find("/UI/Background/Story")->IsActiveSelf(), mode == GameMode::Story);
        EXPECT_EQ(scene.Find("/UI/Background/Sandbox")->IsActiveSelf(), mode == GameMode::Sandbox);
        EXPECT_EQ(scene.Find<engine::UiText>("/UI/ModeLabel")->text, label);
        EXPECT_EQ(scene.Find<SceneTransition>("/UI/PlayButton")->scene, target);
    }
};
}  // namespace

TEST_F(MenuFixture, TheModeButtonFlipsPictureLabelAndTargetAndTwoPressesReturnToTheStart) {
    scene.Step(2);
    ExpectShows(GameMode::Story, "STORY", "CutScene1");
    PressModeButton();
    ExpectShows(GameMode::Sandbox, "SANDBOX", "SandboxScene");
    scene.Step(1);
    PressModeButton();
    ExpectShows(GameMode::Story, "STORY", "CutScene1");
}

TEST_F(MenuFixture, NothingIsAppliedWhenTheMenuStarts) {
    // The scene's own first look stays, even where it disagrees with the default mode.
    scene.Find<engine::UiText>("/UI/ModeLabel")->text = "PICK A MODE";
    scene.Find<SceneTransition>("/UI/PlayButton")->scene = "Elsewhere";
    scene.Step(3);
    EXPECT_EQ(scene.Find<engine::UiText>("/UI/ModeLabel")->text, "PICK A MODE");
    EXPECT_EQ(scene.Find<SceneTransition>("/UI/PlayButton")->scene, "Elsewhere");
    // The first press flips from the default mode, Story.
    PressModeButton();
    ExpectShows(GameMode::Sandbox, "SANDBOX", "SandboxScene");
}

TEST_F(MenuFixture, AModeOutsideTheTwoChangesNothing) {
    // The value 7 is neither Story nor Sandbox, so the call must leave the mode itself, and not
    // just the look, at Story.
    MainMenu::Instance->ChangeGameMode(static_cast<GameMode>(7));
    ExpectShows(GameMode::Story, "STORY", "CutScene1");
    // Now the odd value sits in the field, where the call without an argument has to flip from it.
    // It has no opposite, so both the 7 and the label stay.
    MainMenu::Instance->gameMode = static_cast<GameMode>(7);
    MainMenu::Instance->ChangeGameMode();
    EXPECT_EQ(static_cast<int>(MainMenu::Instance->gameMode), 7);
    EXPECT_EQ(scene.Find<engine::UiText>("/UI/ModeLabel")->text, "STORY");
}

TEST_F(MenuFixture, WithoutAPlayButtonTheFlipEndsThereAndIsLoggedOnce) {
    MainMenu::Instance->sceneTransition = nullptr;
    // The log is searched for this name below, so the emptied reference has to carry it. Two
    // presses both meet the missing play button, and the count must still be 1.
    MainMenu::Instance->sceneTransition.SetFieldName("sceneTransition");
    PressModeButton();
    PressModeButton();
    EXPECT_EQ(scene.Log().Count("sceneTransition"), 1);
}
