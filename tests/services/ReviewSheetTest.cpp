// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "engine/core/Prefs.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiText.h"
#include "game/services/ReviewRequestManager.h"
#include "game/services/ReviewService.h"
#include "game/services/ReviewSheet.h"
#include "tests/support/SceneFixture.h"

using game::LocalReviewService;
using game::ReviewRequestManager;
using game::ReviewSheet;
using testing_support::SceneFixture;

namespace {
struct SheetFixture : ::testing::Test {
    std::shared_ptr<LocalReviewService> service = std::make_shared<LocalReviewService>();
    SheetFixture() {
        game::ReviewService::Install(service);
        // Cleared so that the manager built by the test's scene is the first one and not a
        // duplicate.
        ReviewRequestManager::Instance = nullptr;
    }
    ~SheetFixture() override { game::ReviewService::Install(nullptr); }
    // The long-lived manager with its sheet, as the services part places them.
    static void Build(engine::Scene& s) {
        // Manager and sheet component share one node, and the sheet is built as its child, hence
        // the path /ReviewRequestManager/Sheet.
        engine::Node& node = s.CreateNode("ReviewRequestManager");
        node.AddComponent<ReviewRequestManager>();
        node.AddComponent<ReviewSheet>();
    }
};
}  // namespace

TEST_F(SheetFixture, ALaunchedFlowShowsTheSheetAndEitherButtonCompletesIt) {
    // Each button gets its own scene, so the second pass starts with no key stored by the first.
    for (const char* button : {"RateIt", "NotNow"}) {
        SCOPED_TRACE(button);
        SceneFixture scene(Build);
        ReviewRequestManager::Instance->ShowReviewRequest();
        scene.Step(5);
        engine::Node* sheet = scene.Find("/ReviewRequestManager/Sheet");
        ASSERT_NE(sheet, nullptr);
        EXPECT_NE(sheet->GetComponent<engine::Canvas>(), nullptr);
        EXPECT_EQ(scene.Find<engine::UiText>("/ReviewRequestManager/Sheet/Panel/Title")->text, "Enjoying the game?");
        EXPECT_EQ(scene.Find<engine::UiText>("/ReviewRequestManager/Sheet/Panel/RateIt/Label")->text, "Rate it");
        EXPECT_FALSE(engine::Prefs::HasKey("reviewRequested"));  // the flow waits for the player

        scene.Find<engine::UiButton>(std::string("/ReviewRequestManager/Sheet/Panel/") + button)->Click();
        scene.Step(2);
        // Closing removes the node from the tree; it is not just hidden.
        EXPECT_EQ(scene.Find("/ReviewRequestManager/Sheet"), nullptr);
        EXPECT_FALSE(scene.Find<ReviewSheet>("/ReviewRequestManager")->shown);
        // Either button stores the key, so "NotNow" also counts as having been asked.
        EXPECT_TRUE(engine::Prefs::HasKey("reviewRequested"));
        // The manager goes with this pass's scene, so the next pass must not find it in Instance.
        ReviewRequestManager::Instance = nullptr;
    }
}

TEST_F(SheetFixture, TwoFlowsShareOneSheetAndOneCloseCompletesBoth) {
    SceneFixture scene(Build);
    ReviewRequestManager::Instance->ShowReviewRequest();
    ReviewRequestManager::Instance->ShowReviewRequest();
    scene.Step(5);
    EXPECT_EQ(service->launches, 2);
    int sheets = 0;
    // The children are counted because a lookup by path gives one node even if two share the name.
    // Each comparison adds 0 or 1.
    for (engine::Node* child : scene.Find("/ReviewRequestManager")->Children()) sheets += child->Name() == "Sheet";
    EXPECT_EQ(sheets, 1);
    // Runs the component's NotNow by node path and name, without going through the button.
    scene.GetEngine().CallOperation("/ReviewRequestManager", "NotNow");
    scene.Step(2);
    // The key alone would not prove that both flows ended, since the first to finish stores it. No
    // running task means neither is still waiting.
    EXPECT_EQ(scene.GetScene().GetScheduler().RunningTasks(), 0u);
    EXPECT_TRUE(engine::Prefs::HasKey("reviewRequested"));
}

TEST_F(SheetFixture, AFailedLaunchShowsNoSheet) {
    SceneFixture scene(Build);
    // Set before the request, so the flow gets past the request step and fails at the launch.
    service->failLaunchWith = game::ReviewError::Internal;
    ReviewRequestManager::Instance->ShowReviewRequest();
    scene.Step(5);
    EXPECT_EQ(scene.Find("/ReviewRequestManager/Sheet"), nullptr);
    EXPECT_FALSE(engine::Prefs::HasKey("reviewRequested"));
}

TEST_F(SheetFixture, ADuplicateManagersSheetLeavesTheFirstInCharge) {
    SceneFixture scene(Build);
    scene.AddScene("Next", Build);
    engine::SceneManager::Current()->LoadScene("Next");
    scene.Step(2);
    // The hook has to survive the duplicate's removal: if the departing sheet cleared it, the
    // first manager's flow would have nothing to present it.
    ASSERT_TRUE(service->presentSheet);
    ReviewRequestManager::Instance->ShowReviewRequest();
    scene.Step(5);
    // After the load this path leads to the surviving manager, so the sheet must be shown by its
    // own component.
    EXPECT_TRUE(scene.Find<ReviewSheet>("/ReviewRequestManager")->shown);
}
