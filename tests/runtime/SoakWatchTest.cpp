// SPDX-License-Identifier: MIT
// The long run's watch over the shipped house: a scene loaded again over itself is the sandbox's strike, and
// counts as one however the scene's objects come back, while a change of scene is none.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Soak.h"
#include "engine/scene/SceneManager.h"
#include "tests/support/StoryHouse.h"
#include "tests/support/TempDir.h"

TEST(SoakWatch, CountsEachSandboxLoadedAgainAsAStrike) {
    struct Case {
        const char* name;
        const char* start;
        std::vector<std::string> loads;  // the scenes loaded after it, a second of play apart
        int strikes;
    };
    const Case cases[] = {
        {"the sandbox again, twice", "SandboxScene", {"SandboxScene", "SandboxScene"}, 2},
        {"the story's house again", "StoryScene", {"StoryScene"}, 0},
        {"off to the menu and back", "SandboxScene", {"MainMenu", "SandboxScene"}, 0},
        {"no load", "SandboxScene", {}, 0},
    };
    for (const Case& c : cases) {
        testing_support::TempDir dir;
        story_test::StoryHouse::Options options;
        options.scene = c.start;
        story_test::StoryHouse house(options);
        ASSERT_TRUE(house.loaded) << c.name;
        app::SoakWatch watch((dir.Path() / "report.json").string());
        std::int64_t frame = 0;
        auto play = [&](int frames) {
            for (int i = 0; i < frames; ++i) {
                house.Step();
                watch.OnFrameEnd(house.GetScene(), ++frame, house.engine->Scenes().LoadCount());
            }
        };
        play(60);
        for (const std::string& scene : c.loads) {
            ASSERT_TRUE(house.engine->Scenes().LoadNow(scene)) << c.name << ": " << scene;
            play(60);
        }
        EXPECT_EQ(watch.Report()["strikes"], c.strikes) << c.name;
        EXPECT_EQ(watch.Report()["sceneLoads"], static_cast<int>(c.loads.size()) + 1) << c.name;
    }
}
