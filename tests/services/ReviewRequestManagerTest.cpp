// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "engine/core/Prefs.h"
#include "engine/scene/Scene.h"
#include "game/services/ReviewRequestManager.h"
#include "game/services/ReviewService.h"
#include "tests/support/SceneFixture.h"

using game::LocalReviewService;
using game::ReviewError;
using game::ReviewRequestManager;
using testing_support::SceneFixture;

namespace {
struct ReviewFixture : ::testing::Test {
    std::shared_ptr<LocalReviewService> service = std::make_shared<LocalReviewService>();
    ReviewFixture() {
        game::ReviewService::Install(service);
        // The static pointer may still name a manager from an earlier test's scene, so it is
        // cleared before a scene is built.
        ReviewRequestManager::Instance = nullptr;
    }
    ~ReviewFixture() override { game::ReviewService::Install(nullptr); }
    static void Build(engine::Scene& s) { s.CreateNode("Review").AddComponent<ReviewRequestManager>(); }
};
}  // namespace

TEST_F(ReviewFixture, ALaunchWithoutErrorStoresTheKeyOnceTheFlowCompletes) {
    SceneFixture scene(Build);
    ReviewRequestManager& manager = *ReviewRequestManager::Instance;
    EXPECT_FALSE(manager.HasShownReviewRequest("android"));
    manager.ShowReviewRequest();
    EXPECT_FALSE(engine::Prefs::HasKey("reviewRequested"));  // nothing completes inside the call
    // Request and launch complete over later frames; four are enough for both.
    scene.Step(4);
    EXPECT_EQ(service->launches, 1);
    EXPECT_TRUE(manager.HasShownReviewRequest("android"));
    // One stored key answers for both platforms.
    EXPECT_TRUE(manager.HasShownReviewRequest("iphone"));
    // Flushed at once: a fresh read of the file has it.
    engine::Prefs::Open(scene.DataDir().Path());
    EXPECT_TRUE(engine::Prefs::HasKey("reviewRequested"));
}

TEST_F(ReviewFixture, AFailureAtEitherStepStoresNothing) {
    for (bool failRequest : {true, false}) {
        SceneFixture scene(Build);
        // Both fields are set on every pass because the service outlives the scene. First the
        // request fails and the launch is never reached (0 launches); then the launch itself
        // fails, which still counts as 1.
        service->failRequestWith = failRequest ? ReviewError::ServiceUnavailable : ReviewError::None;
        service->failLaunchWith = failRequest ? ReviewError::None : ReviewError::Internal;
        ReviewRequestManager::Instance->ShowReviewRequest();
        scene.Step(5);
        EXPECT_FALSE(engine::Prefs::HasKey("reviewRequested"));
        EXPECT_EQ(service->launches, failRequest ? 0 : 1);
        // The count belongs to the shared service, so it is put back to zero before the next pass.
        service->launches = 0;
        // The scene ends with this pass; without the reset the next manager would find Instance
        // already taken.
        ReviewRequestManager::Instance = nullptr;
    }
}

TEST_F(ReviewFixture, TheSheetKeepsTheFlowOpenUntilThePlayerClosesIt) {
    SceneFixture scene(Build);
    std::function<void()> close;
    // Storing the callback without calling it holds the flow open. A later flow's callback would
    // replace the one kept here.
    service->presentSheet = [&](std::function<void()> closeSheet) { close = std::move(closeSheet); };
    // Two quick presses start two requests.
    ReviewRequestManager::Instance->ShowReviewRequest();
    ReviewRequestManager::Instance->ShowReviewRequest();
    // Ten frames are well over what a flow needs without a sheet, so a missing key means it is
    // waiting, not slow.
    scene.Step(10);
    EXPECT_EQ(service->requests, 2);
    EXPECT_FALSE(engine::Prefs::HasKey("reviewRequested"));
    // Calling an empty std::function throws, so the test stops here if no sheet was presented.
    ASSERT_TRUE(close);
    close();  // dismissed without rating: still a launch without error
    scene.Step(2);
    EXPECT_TRUE(engine::Prefs::HasKey("reviewRequested"));
}

TEST_F(ReviewFixture, TheRequestOutlivesASceneChangeAndADuplicateManagerRemovesItself) {
    SceneFixture scene(Build);
    scene.AddScene("Next", Build);
    ReviewRequestManager* first = ReviewRequestManager::Instance;
    // The request starts before the load and no frame runs in between, so its steps must complete
    // across the scene change.
    first->ShowReviewRequest();
    engine::SceneManager::Current()->LoadScene("Next");
    scene.Step(5);
    EXPECT_EQ(ReviewRequestManager::Instance, first);
    EXPECT_TRUE(engine::Prefs::HasKey("reviewRequested"));
}

TEST_F(ReviewFixture, AFailureAtEitherStepIsRememberedForTheRunAndASuccessIsNoFailure) {
    // 0 is no failure, 1 fails the request and 2 fails the launch.
    for (int failAt : {0, 1, 2}) {
        SCOPED_TRACE(failAt);
        SceneFixture scene(Build);
        service->failRequestWith = failAt == 1 ? ReviewError::ServiceUnavailable : ReviewError::None;
        service->failLaunchWith = failAt == 2 ? ReviewError::Internal : ReviewError::None;
        ReviewRequestManager& manager = *ReviewRequestManager::Instance;
        manager.ShowReviewRequest();
        EXPECT_FALSE(manager.HasRequestFailed());  // nothing has completed inside the call
        scene.Step(5);
        // After the flow ends the two answers are opposites: for 0, not failed and shown; for 1
        // and 2, failed and not shown.
        EXPECT_EQ(manager.HasRequestFailed(), failAt != 0);
        EXPECT_EQ(manager.HasShownReviewRequest("android"), failAt == 0);
        ReviewRequestManager::Instance = nullptr;
    }
}
