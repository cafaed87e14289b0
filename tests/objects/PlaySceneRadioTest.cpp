// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "app/Register.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/JsonSceneSource.h"
#include "engine/core/Paths.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Assets.h"
#include "game/objects/Radio.h"
#include "tests/support/ScopedSettings.h"

namespace {
// The game's content, opened and run headless as the game runs it.
struct PlayScene {
    testing_support::ScopedSettings settings;
    engine::DiskContentFiles files{engine::Paths::ContentDir()};
    // Members are built from top to bottom and destroyed in reverse. `source` is built on `files`
    // and `engine` on `source`, so this order lets the engine go first, while what it refers to
    // still exists.
    engine::JsonSceneSource source{files};
    std::vector<std::string> errors;
    std::unique_ptr<engine::Engine> engine;

    explicit PlayScene(const std::string& name) {
        app::RegisterAllComponents();
        source.Open(errors);
        engine = std::make_unique<engine::Engine>(
            source, engine::EngineConfig{true, 1.0 / 60.0, 1, {640.0f, 480.0f}});
        engine->Scenes().SetBuildList(source.Scenes().Names());
        loaded = engine->Scenes().LoadNow(name);
    }
    void Seconds(float seconds) {
        // Adding a half rounds to the nearest frame, so a product a hair under a whole number does
        // not lose one: 0.5 s gives 30 frames, 1.1 s gives 66.
        for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f); ++i) engine->Frame();
    }
    bool loaded = false;
};

class PlaySceneRadio : public ::testing::TestWithParam<const char*> {};
}  // namespace

TEST_P(PlaySceneRadio, HoldsOneRadioPlayingTheCalmTrackThatCrossFadesToSuspenseAndBack) {
    PlayScene play(GetParam());
    ASSERT_TRUE(play.errors.empty()) << play.errors[0];
    ASSERT_TRUE(play.loaded);
    play.Seconds(0.5f);
    // Everything below goes through the one static `Instance`; with two radios in the scene it
    // could not be told which of them is being tested.
    ASSERT_EQ(play.engine->GetScene().FindAll<game::Radio>().size(), 1u);
    game::Radio* radio = game::Radio::Instance;
    ASSERT_NE(radio, nullptr);
    engine::AudioSource& calm = *radio->casual;
    engine::AudioSource& chase = *radio->suspense;
    EXPECT_EQ(engine::Assets::NameOf(calm.clip), "sounds/house_calm");
    EXPECT_EQ(engine::Assets::NameOf(chase.clip), "sounds/house_suspense");
    EXPECT_TRUE(calm.IsPlaying());
    EXPECT_FALSE(chase.IsPlaying());

    radio->ChasingCat(true);
    // The fade lasts one second, 60 frames, so 66 leave a few to spare. The volumes must have
    // landed on their end values: a float comparison with 0 has practically no tolerance.
    play.Seconds(1.1f);
    EXPECT_TRUE(chase.IsPlaying());
    EXPECT_FLOAT_EQ(chase.volume, 1.0f);
    EXPECT_FLOAT_EQ(calm.volume, 0.0f);
    radio->ChasingCat(false);
    play.Seconds(1.1f);
    EXPECT_FLOAT_EQ(chase.volume, 0.0f);
    EXPECT_FLOAT_EQ(calm.volume, 1.0f);
    EXPECT_TRUE(calm.IsPlaying());
}

INSTANTIATE_TEST_SUITE_P(Content, PlaySceneRadio, ::testing::Values("StoryScene", "SandboxScene"));
