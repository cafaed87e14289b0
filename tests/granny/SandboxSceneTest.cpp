// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <cctype>

#include "app/Register.h"
#include "engine/anim/Animator.h"
#include "engine/content/JsonSceneSource.h"
#include "engine/core/Paths.h"
#include "engine/core/Time.h"
#include "engine/nav/NavAgent.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Engine.h"
#include "game/granny/GrannySandbox.h"
#include "game/player/CatPlayer.h"
#include "game/player/SleepEyes.h"
#include "tests/support/SceneFixture.h"
#include "tests/support/ScopedSettings.h"

namespace {
// The shipped sandbox, opened and run headless as the game runs it.
struct Sandbox {
    testing_support::ScopedSettings settings;
    engine::DiskContentFiles files{engine::Paths::ContentDir()};
    engine::JsonSceneSource source{files};
    std::vector<std::string> errors;
    std::unique_ptr<engine::Engine> engine;
    bool loaded = false;

    Sandbox() {
        app::RegisterAllComponents();
        source.Open(errors);
        engine = std::make_unique<engine::Engine>(
            source, engine::EngineConfig{true, 1.0 / 60.0, 1, {640.0f, 480.0f}});
        engine->Scenes().SetBuildList(source.Scenes().Names());
        loaded = engine->Scenes().LoadNow("SandboxScene");
    }
    game::GrannySandbox& Granny() {
        return *engine->GetScene().Find("/Cast/Granny")->GetComponent<game::GrannySandbox>();
    }
    bool FramesUntil(const std::function<bool()>& done, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) {
            engine->Frame();
            if (done()) return true;
        }
        return false;
    }
};
}  // namespace

TEST(SandboxScene, TheGrannyWalksToHerKitchenChairAndSitsThere) {
    Sandbox play;
    ASSERT_TRUE(play.errors.empty()) << play.errors[0];
    ASSERT_TRUE(play.loaded);
    game::GrannySandbox& granny = play.Granny();
    EXPECT_EQ(game::Granny::Instance, &granny);
    ASSERT_TRUE(play.FramesUntil([&] { return granny.sitOn; }, 15.0f));
    EXPECT_EQ(granny.actionNumber, 0);
    EXPECT_LT(
        glm::distance(
            granny.GetTransform().Position(),
            play.engine->GetScene().Find("/House/RoutinePoints/KitchenChair")->GetTransform().Position()),
        0.5f);
}

TEST(SandboxScene, ANoiseBringsHerWithThePanAndSheLooksOutThere) {
    Sandbox play;
    ASSERT_TRUE(play.loaded);
    game::GrannySandbox& granny = play.Granny();
    play.FramesUntil([] { return false; }, 0.5f);
    game::CatPlayer::Instance->SetInBox(true);  // out of her sight: an investigation only
    const engine::Vec3 noise = granny.GetTransform().Position() + engine::Vec3{1.0f, 0.0f, 0.0f};
    granny.CallGranny(noise);
    EXPECT_TRUE(play.engine->GetScene()
                    .Find("/Cast/Granny/Hips/Spine/Chest/RightUpperArm/RightLowerArm/RightHand/Pan")
                    ->IsActiveSelf());
    ASSERT_TRUE(play.FramesUntil([&] { return granny.lookout; }, 5.0f));
    EXPECT_TRUE(play.FramesUntil([&] { return !granny.chasingCat; }, 7.0f)) << "calm again after looking out";
}

namespace {
// The sandbox with her in the middle of the living room facing north, and the cat hidden in a box up ahead.
struct SandboxAlert {
    Sandbox play;
    game::GrannySandbox& granny = play.Granny();
    engine::Animator& animator = *granny.GetNode().GetComponent<engine::Animator>();
    game::CatPlayer& cat = *game::CatPlayer::Instance;

    explicit SandboxAlert(engine::Vec3 grannyAt, engine::Vec3 catAt = {2.5f, 0.05f, 3.0f}) {
        cat.SetInBox(true);
        cat.GetNode().GetTransform().SetPosition(catAt);
        play.FramesUntil([] { return false; }, 0.05f);  // the cat's body follows it into the physics
        granny.GetNode().GetComponent<engine::NavAgent>()->Warp(grannyAt);
        granny.GetTransform().SetRotation(engine::LookRotation(engine::kForward));
    }
    // The base layer's current state (a cross-fade out of it still counts).
    bool In(const char* state) const { return animator.GetCurrentStateInfo().IsName(state); }
    // The base layer plays only `state`.
    bool Plays(const char* state) const { return In(state) && !animator.IsInTransition(); }
    // Seconds since `since` until she leaves `state` (at most `limit`).
    float SecondsIn(const char* state, float since, float limit) {
        play.FramesUntil([&] { return !In(state); }, limit);
        return engine::Time::Now() - since;
    }
};
}  // namespace

// A noise, or a sighting, while she already walks with the pan asks for that walk again; the request must not
// linger and cut short what she does next.
TEST(SandboxScene, ASecondNoiseOnHerWayLeavesHerTheWholeLookOut) {
    SandboxAlert alert({2.5f, 0.0f, -1.5f});
    ASSERT_TRUE(alert.play.loaded);
    const engine::Vec3 noise{2.5f, 0.0f, 2.0f};
    alert.granny.CallGranny(noise);
    ASSERT_TRUE(alert.play.FramesUntil([&] { return alert.Plays("WalkPan"); }, 1.0f));
    alert.play.FramesUntil([] { return false; }, 0.5f);
    alert.granny.CallGranny(noise);
    ASSERT_TRUE(alert.play.FramesUntil([&] { return alert.granny.lookout; }, 8.0f));
    ASSERT_TRUE(alert.play.FramesUntil([&] { return alert.In("LookOut"); }, 1.0f));
    // She looks out until she calms down, and walks off over the cross-fade that follows.
    const float lookedOut = alert.SecondsIn("LookOut", alert.granny.lookoutTime, 8.0f);
    EXPECT_GT(lookedOut, game::GrannySandbox::kLookoutTime);
    EXPECT_LT(lookedOut, game::GrannySandbox::kLookoutTime + 0.5f);
    EXPECT_FALSE(alert.granny.chasingCat);
}

TEST(SandboxScene, SeeingTheCatOnHerWayLeavesHerTheWholeFistThreat) {
    SandboxAlert alert({2.5f, 0.0f, -2.0f});
    ASSERT_TRUE(alert.play.loaded);
    alert.granny.chaseMaxTime = 0.5f;  // the chase runs out long before she is near the cat
    alert.granny.CallGranny({2.5f, 0.0f, 2.0f});
    ASSERT_TRUE(alert.play.FramesUntil([&] { return alert.Plays("WalkPan"); }, 1.0f));
    alert.cat.SetInBox(false);
    ASSERT_TRUE(alert.play.FramesUntil([&] { return alert.granny.catSpotted; }, 0.5f));
    ASSERT_TRUE(alert.play.FramesUntil([&] { return alert.In("FistThreat"); }, 2.0f));
    ASSERT_FALSE(alert.granny.chased) << "the chase ran out of time";
    // The time-out stamps the chase clock; she calms down three seconds later.
    const float threatened = alert.SecondsIn("FistThreat", alert.granny.chaseStartTime, 5.0f);
    EXPECT_GT(threatened, game::GrannySandbox::kCalmDelay);
    EXPECT_LT(threatened, game::GrannySandbox::kCalmDelay + 0.5f);
}

// In the frame her look-out runs out she calms down and may still see the cat, which asks for the walk with
// the pan although she is calm: she must walk on with her routine, not stand in the pan walk.
TEST(SandboxScene, SeeingTheCatAsSheCalmsDownLeavesHerWalkingHerRoutine) {
    SandboxAlert alert({2.5f, 0.0f, -1.5f});
    ASSERT_TRUE(alert.play.loaded);
    alert.granny.CallGranny({2.5f, 0.0f, -1.0f});
    ASSERT_TRUE(alert.play.FramesUntil([&] { return alert.granny.lookout; }, 1.0f));
    const double step = 1.0 / 60.0;
    // Up to the frame before the one in which her six seconds run out.
    ASSERT_TRUE(alert.play.FramesUntil(
        [&] {
            return engine::Time::NowAfter(step) - alert.granny.lookoutTime >
                   game::GrannySandbox::kLookoutTime;
        },
        7.0f));
    ASSERT_TRUE(alert.granny.chasingCat);
    alert.cat.SetInBox(false);
    alert.play.engine->Frame();
    ASSERT_FALSE(alert.granny.chasingCat) << "she calmed down in this frame";
    ASSERT_TRUE(alert.granny.catSpotted) << "and saw the cat in it";
    EXPECT_TRUE(alert.play.FramesUntil([&] { return alert.Plays("Walk"); }, 1.0f))
        << "in " << alert.animator.GetCurrentStateInfo().name;
    alert.play.FramesUntil([] { return false; }, 1.0f);
    EXPECT_TRUE(alert.Plays("Walk")) << "in " << alert.animator.GetCurrentStateInfo().name;
}

TEST(SandboxScene, HerStrikeCarriesThePanToTheCatBeforeItsEyesClose) {
    Sandbox play;
    ASSERT_TRUE(play.loaded);
    game::GrannySandbox& granny = play.Granny();
    const engine::Node& cat = game::CatPlayer::Instance->GetNode();
    granny.CallGranny(cat.GetTransform().Position());
    ASSERT_TRUE(play.FramesUntil([&] { return granny.chased; }, 15.0f));
    EXPECT_GT(glm::distance(granny.GetTransform().Position(), cat.GetTransform().Position()), 2.5f)
        << "she begins to aim from well out of the pan's reach";
    ASSERT_TRUE(play.FramesUntil([] { return game::SleepEyes::Instance->sleep; }, 5.0f));
    // The swing's target match has brought her in: her hand is over the cat as the pan lands.
    const engine::Vec3 hand = granny.GetNode()
                                  .GetComponent<engine::Animator>()
                                  ->GetBoneTransform(engine::HumanBone::RightHand)
                                  ->Position();
    const engine::Vec3 at = cat.GetTransform().Position();
    EXPECT_LT(glm::distance(engine::Vec2(hand.x, hand.z), engine::Vec2(at.x, at.z)), 0.9f);
    EXPECT_LT(glm::distance(granny.GetTransform().Position(), at), 1.2f);
}

TEST(SandboxScene, SheGoesRoundChairWindowAndCouchAndBackToTheChair) {
    Sandbox play;
    ASSERT_TRUE(play.loaded);
    game::GrannySandbox& granny = play.Granny();
    struct Stop {
        int point;
        const char* node;
        bool sits;
    };
    const Stop round[] = {{0, "/House/RoutinePoints/KitchenChair", true},
                          {1, "/House/RoutinePoints/Window", false},
                          {2, "/House/RoutinePoints/Couch", true},
                          {0, "/House/RoutinePoints/KitchenChair", true}};
    for (const Stop& stop : round) {
        SCOPED_TRACE(stop.node);
        ASSERT_TRUE(
            play.FramesUntil([&] { return granny.actionNumber == stop.point && granny.onPoint; }, 40.0f));
        const engine::Vec3 at = play.engine->GetScene().Find(stop.node)->GetTransform().Position();
        EXPECT_LT(glm::distance(granny.GetTransform().Position(), at),
                  game::GrannyMechanics::kPointReach + 0.05f);
        if (stop.sits) {
            // At a seat the time counts only once she sits.
            ASSERT_TRUE(play.FramesUntil([&] { return granny.sitOn; }, 10.0f));
            EXPECT_LT(granny.actionTimePassed, 0.05f);
        } else {
            EXPECT_FALSE(play.FramesUntil([&] { return granny.sitOn; }, 3.0f)) << "she stands at the window";
        }
        // She stays for most of actionTime (12 s) before she sets off again.
        EXPECT_FALSE(play.FramesUntil([&] { return !granny.onPoint; }, 8.0f)) << "left early";
    }
}

// A finger dragged on the free right half of the screen turns the view in the very frame it moves, and the
// view holds still the frame the finger rests.
TEST(SandboxScene, ADragTurnsTheViewInTheFrameTheFingerMoves) {
    Sandbox play;
    ASSERT_TRUE(play.loaded);
    play.FramesUntil([] { return false; }, 0.5f);
    const engine::Camera* camera = engine::Camera::Main();
    ASSERT_TRUE(camera);
    auto finger = [&](engine::TouchPhase phase, engine::Vec2 at) {
        testing_support::QueueTouch(phase, 4, at);
        play.engine->Frame();
        return camera->GetTransform().Forward();
    };
    const engine::Vec3 down = finger(engine::TouchPhase::Began, {480.0f, 380.0f});
    const engine::Vec3 moved = finger(engine::TouchPhase::Moved, {540.0f, 380.0f});
    EXPECT_GT(engine::AngleBetween(down, moved), 1.0f) << "the view turned in the frame the finger moved";
    play.engine->Frame();
    EXPECT_LT(engine::AngleBetween(moved, camera->GetTransform().Forward()), 0.01f)
        << "a resting finger turns nothing";
    finger(engine::TouchPhase::Ended, {540.0f, 380.0f});
}

namespace {
struct SightCase {
    const char* what;
    engine::Vec3 cat;  // she stands in the middle of the living room, facing north
    bool inBox;
    bool seen;
};
class SandboxSight : public ::testing::TestWithParam<SightCase> {};
}  // namespace

TEST_P(SandboxSight, SheSeesTheCatOnlyInFrontOfHerInTheOpenAndNotThroughWalls) {
    const SightCase& c = GetParam();
    Sandbox play;
    ASSERT_TRUE(play.loaded);
    game::GrannySandbox& granny = play.Granny();
    game::CatPlayer& cat = *game::CatPlayer::Instance;
    cat.GetNode().GetTransform().SetPosition(c.cat);
    cat.SetInBox(c.inBox);
    play.FramesUntil([] { return false; }, 0.05f);  // the cat's body follows it into the physics
    granny.GetNode().GetComponent<engine::NavAgent>()->Warp({2.5f, 0.0f, 0.0f});
    granny.GetTransform().SetRotation(engine::LookRotation(engine::kForward));
    granny.ForceCheckForCat();
    EXPECT_EQ(granny.catSpotted, c.seen);
    EXPECT_EQ(granny.chasingCat, c.seen);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SandboxSight,
    ::testing::Values(SightCase{"ahead", {2.5f, 0.0f, 2.0f}, false, true},
                      SightCase{"ahead but in a box", {2.5f, 0.0f, 2.0f}, true, false},
                      SightCase{"well to her right", {4.0f, 0.0f, 1.0f}, false, true},
                      SightCase{"behind her", {2.5f, 0.0f, -2.0f}, false, false},
                      SightCase{"beside her at her back", {1.0f, 0.0f, -0.3f}, false, false},
                      SightCase{"in the kitchen behind the wall", {-2.5f, 0.0f, 1.0f}, false, false}),
    [](const ::testing::TestParamInfo<SightCase>& param) {
        std::string name = param.param.what;
        for (char& ch : name) {
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        }
        return name;
    });
