// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "app/Register.h"
#include "engine/content/JsonSceneSource.h"
#include "engine/core/Paths.h"
#include "engine/core/Prefs.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiText.h"
#include "game/services/AdManager.h"
#include "game/services/ReviewRequestManager.h"
#include "game/shell/MainMenu.h"
#include "game/shell/SceneTransition.h"
#include "game/shell/SettingSwitch.h"
#include "tests/shell/ShellTestScene.h"
#include "tests/support/RecordingAnalytics.h"
#include "tests/support/TempDir.h"

using game::MainMenu;
using game::SceneTransition;

namespace {
// The game's own content, started at the menu as the game starts.
struct GameMenu : ::testing::Test {
    // Members are built from top to bottom and destroyed in reverse. The source is built from the
    // files and the engine from the source, so this order has to stay.
    shell_test::FreshServices services;
    testing_support::RecordingAnalytics analytics;
    testing_support::TempDir data;
    engine::DiskContentFiles files{engine::Paths::ContentDir()};
    engine::JsonSceneSource source{files};
    // A pointer, because the engine can be made only in the constructor's body, after the
    // components are registered, the store is open and the source has been read.
    std::unique_ptr<engine::Engine> engine;
    GameMenu() {
        app::RegisterAllComponents();
        // Cleared so that a non-null Instance seen by a test was set by this run of the menu and
        // not left by an earlier test.
        game::ReviewRequestManager::Instance = nullptr;
        // Opened before the first scene loads, because the menu's switches write their keys into
        // this store.
        engine::Prefs::Open(data.Path());
        std::vector<std::string> errors;
        // A fatal assertion can't be used in a constructor, so a failure here is recorded and the
        // body runs on.
        EXPECT_TRUE(source.Open(errors));
        engine =
            std::make_unique<engine::Engine>(source, engine::EngineConfig{true, 1.0 / 60.0, 1, {1280, 720}});
        engine->Scenes().SetBuildList(source.Scenes().Names());
        EXPECT_TRUE(engine->Scenes().LoadNow(source.Scenes().Names().front()));
    }
    ~GameMenu() override {
        // The members are destroyed only after this body, so without the reset the engine would
        // still be alive when the store shuts down.
        engine.reset();
        engine::Prefs::Shutdown();
    }
    engine::Node* Find(const std::string& path) { return engine->GetScene().Find(path); }
    void Step(int frames) {
        for (int i = 0; i < frames; ++i) engine->Frame();
    }
};
}  // namespace

TEST_F(GameMenu, TheGameOpensOnTheMenuWithItsServicesTheStoryChosenAndBothSwitchesOn) {
    EXPECT_EQ(engine->Scenes().ActiveSceneIndex(), 0);
    Step(2);
    ASSERT_NE(MainMenu::Instance, nullptr);
    EXPECT_NE(game::AdManager::Instance, nullptr);
    EXPECT_NE(game::ReviewRequestManager::Instance, nullptr);
    EXPECT_EQ(Find("/UI/ModeButton/ModeLabel")->GetComponent<engine::UiText>()->text, "STORY");
    EXPECT_EQ(Find("/UI/PlayButton")->GetComponent<SceneTransition>()->scene, "CutScene1");
    EXPECT_TRUE(Find("/UI/Background/StoryPicture")->IsActiveSelf());
    // The fallback of -1 tells a missing key from a stored 0 or 1, so this passes only if the key
    // was really written.
    EXPECT_EQ(engine::Prefs::GetInt("music_on", -1), 1);
    EXPECT_EQ(engine::Prefs::GetInt("sound_on", -1), 1);
}

TEST_F(GameMenu, APlayerFlipsToTheSandboxAndStartsItThroughTheFade) {
    Step(2);
    Find("/UI/ModeButton")->GetComponent<engine::UiButton>()->Click();
    EXPECT_EQ(Find("/UI/ModeButton/ModeLabel")->GetComponent<engine::UiText>()->text, "SANDBOX");
    EXPECT_TRUE(Find("/UI/Background/SandboxPicture")->IsActiveSelf());
    EXPECT_FALSE(Find("/UI/Background/StoryPicture")->IsActiveSelf());
    // Drops what was recorded up to here, so that front() below is the first line the press on the
    // play button sends.
    analytics.lines.clear();
    Find("/UI/PlayButton")->GetComponent<engine::UiButton>()->Click();
    EXPECT_EQ(analytics.lines.front(), "1 custom StartSandboxScene");
    // Stops at the first frame on which the sandbox is active, because the next check needs the
    // fade still there. The limit of 120 frames keeps a load that never comes from hanging the
    // test.
    for (int i = 0; i < 120 && engine->Scenes().ActiveSceneName() != "SandboxScene"; ++i) Step(1);
    EXPECT_EQ(engine->Scenes().ActiveSceneName(), "SandboxScene");
    EXPECT_NE(Find("/SceneFade"), nullptr);  // still clearing in the new scene
    Step(60);
    EXPECT_EQ(Find("/SceneFade"), nullptr);
    // The services came along, and the sandbox's own copies removed themselves.
    int gates = 0;
    // Each comparison adds 0 or 1, so a copy of the node left beside the one from the menu would
    // make the sum 2.
    for (engine::Node* root : engine->GetScene().Roots()) gates += root->Name() == "AdManager";
    EXPECT_EQ(gates, 1);
}
