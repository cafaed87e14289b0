// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/scene/SceneManager.h"
#include "game/shell/SceneLoader.h"
#include "tests/shell/ShellTestScene.h"
#include "tests/support/SceneFixture.h"

using game::AdManager;
using game::SceneLoader;
using testing_support::SceneFixture;

namespace {
// Calls a SceneLoader's operation by name, without and then with ads, and checks that the scene
// changes one step later either way. Members are built in declared order, so services installs its
// mediation and clears the AdManager instance before the scene builder runs. The target scene is
// registered before a load can ask for it.
struct LoaderFixture : ::testing::Test {
    shell_test::FreshServices services;
    SceneFixture scene{[](engine::Scene& s) {
        s.CreateNode("AdManager").AddComponent<AdManager>();
        s.CreateNode("Skip").AddComponent<SceneLoader>().sceneName = "Next";
    }};
    LoaderFixture() {
        scene.AddScene("Next", [](engine::Scene& s) { s.CreateNode("House"); });
        scene.Step(2);
    }
};
}  // namespace

TEST_F(LoaderFixture, WithAndWithoutAdsTheSceneLoadsAtTheEndOfTheSameFrame) {
    for (bool showads : {false, true}) {
        SCOPED_TRACE(showads ? "showads" : "no ads");
        engine::SceneManager& scenes = *engine::SceneManager::Current();
        // The first pass ends in Next, which has no Skip node, so each pass goes back to the scene
        // that has one.
        scenes.LoadNow("Test");
        scene.Step(1);
        // Taken after the reload, so its own load stays out of the difference.
        const int requestsBefore = AdManager::Instance->interstitialRequests;
        const int loadsBefore = scenes.LoadCount();
        SceneLoader& loader = *scene.Find<SceneLoader>("/Skip");
        loader.showads = showads;
        // Pressed during a frame, as a button's click is: the load follows at that frame's end.
        const std::int64_t frame = engine::Time::FrameCount();
        scene.GetEngine().CallOperation("/Skip", "LoadScene");
        EXPECT_TRUE(scenes.HasPendingLoad());
        scene.Step(1);
        EXPECT_EQ(engine::Time::FrameCount(), frame + 1);
        EXPECT_EQ(scenes.LoadCount(), loadsBefore + 1);
        EXPECT_EQ(scenes.ActiveSceneName(), "Next");
        EXPECT_EQ(AdManager::Instance->interstitialRequests - requestsBefore, showads ? 1 : 0);
    }
}
