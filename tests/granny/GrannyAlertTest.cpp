// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/core/Time.h"
#include "engine/scene/SceneManager.h"
#include "tests/granny/GrannyTestScene.h"

using engine::Vec3;
using game::GrannyMood;
using granny_test::House;
using granny_test::Layout;
using testing_support::SceneFixture;

namespace {
// Steps a granny through a small test house and checks how noises, the sight of the cat, elapsed
// time and debug keys move her between calm, investigating, chasing, striking and giving up. A
// test triggers her through a call or a key, advances the scene, then reads her flags, her agent's
// destination, the animator state and the pan. Waits go through StepUntil with a limit, so a stage
// that never comes fails its assertion. Engine time is shared with the code under test, which is
// why durations are measured as differences between two readings.
bool SuspenseOn(House& house) { return house.scene.Find<engine::AudioSource>("/Radio/Suspense")->IsPlaying(); }
}  // namespace

TEST(GrannyInvestigation, GoesToTheNoiseLooksOutForSixSecondsAndCalmsDown) {
    Layout layout;
    layout.cat = {0.0f, 0.0f, -6.0f};  // behind her, out of sight throughout
    House house(layout);
    house.HoldStill();
    game::GrannySandbox& g = house.granny;
    const Vec3 noise{3.0f, 0.0f, 3.0f};
    g.CallGranny(noise);
    EXPECT_TRUE(g.chasingCat);
    EXPECT_FALSE(g.catSpotted);
    EXPECT_EQ(g.WorkingMood(), GrannyMood::Angry);
    EXPECT_EQ(static_cast<game::Granny&>(g).grannyMood, GrannyMood::Normal) << "the contract's mood stays as configured";
    EXPECT_TRUE(house.pan.IsActiveSelf());
    EXPECT_FLOAT_EQ(g.chaseStartTime, engine::Time::Now()) << "a call restarts the chase clock";
    house.scene.Step();
    // One step after the call the animator may still be blending into WalkPan, so the next state
    // counts as well as the current one.
    EXPECT_TRUE(house.InState("WalkPan") || house.animator.GetNextStateInfo(0).IsName("WalkPan"));
    EXPECT_TRUE(SuspenseOn(house));

    ASSERT_TRUE(house.StepUntil([&] { return g.lookout; }, 15.0f));
    EXPECT_LT(glm::distance(house.GrannyPosition(), noise), 1.5f);
    const double lookoutAt = g.lookoutTime;
    house.scene.Step(10);
    EXPECT_TRUE(house.InState("LookOut"));
    ASSERT_TRUE(house.StepUntil([&] { return !g.chasingCat; }, 8.0f));
    EXPECT_GT(engine::Time::Now() - lookoutAt, 6.0f);
    // The end of the lookout can only be noticed on a step, so up to two steps of lateness are
    // allowed: between 6 s and about 6.03 s at 60 steps a second.
    EXPECT_LT(engine::Time::Now() - lookoutAt, 6.0f + 2.0f * SceneFixture::kStep);
    EXPECT_EQ(g.WorkingMood(), GrannyMood::Normal);
    EXPECT_FALSE(g.catSpotted);
    house.scene.StepSeconds(0.5f);
    EXPECT_FALSE(house.pan.IsActiveSelf()) << "the pan goes away once it has shrunk";
    EXPECT_TRUE(house.InState("Walk"));
}

TEST(GrannyInvestigation, ASecondCallReplacesThePoint) {
    House house;
    house.HoldStill();
    house.granny.CallGranny({3.0f, 0.0f, 3.0f});
    house.scene.Step(5);
    // She has been under way to the first point for five steps, so a destination near this second
    // point shows that the later call overrides the earlier one instead of queueing behind it.
    house.granny.CallGranny({-3.0f, 0.0f, 2.0f});
    house.scene.Step(5);
    EXPECT_LT(glm::distance(house.agent.Destination(), Vec3{-3.0f, 0.0f, 2.0f}), 0.2f);
}

namespace {
// A house where the cat waits in front of her and a noise next to it calls her.
struct Strike : ::testing::Test {
    // Member order matters here: house is built from layout, and g is bound to house.granny, so
    // each must be declared after the one it uses.
    Layout layout = [] {
        Layout l;
        l.cat = {0.0f, 0.0f, 6.0f};
        return l;
    }();
    House house{layout};
    game::GrannySandbox& g = house.granny;

    void SetUp() override {
        // A strike ends in a scene load, so the scene has to be registered before she is set off.
        // The builder captures this and reads layout when it runs, so the fixture must still be
        // alive then.
        house.scene.AddScene("SandboxScene", [this](engine::Scene& s) { granny_test::BuildHouse(s, layout); });
        house.HoldStill();
        g.CallGranny({0.5f, 0.0f, 5.0f});
    }
};
}  // namespace

TEST_F(Strike, SeesTheCatChasesItAimsWithinATenthOfADegreeAndStrikes) {
    // The waits follow the stages of a strike: cat spotted, close enough, aimed, Hit playing, eyes
    // closed. Each starts where the last one stopped, so a stage that never arrives fails at its
    // own wait.
    ASSERT_TRUE(house.StepUntil([&] { return g.catSpotted; }, 2.0f));
    EXPECT_EQ(g.cat.Get(), &house.cat);
    ASSERT_TRUE(house.StepUntil([&] { return g.chased; }, 10.0f));
    EXPECT_LT(glm::distance(house.GrannyPosition(), house.cat.GetTransform().Position()), 3.2f);
    ASSERT_TRUE(house.StepUntil([&] { return g.aimed; }, 3.0f));
    // Her right side points straight away from the cat.
    Vec3 away = house.GrannyPosition() - house.cat.GetTransform().Position();
    // Only the heading counts. At a distance of 3, a height difference of just 0.01 would add
    // about 0.19 degrees and break the 0.1 degree limit on its own.
    away.y = 0.0f;
    EXPECT_LE(engine::AngleBetween(house.grannyNode.GetTransform().Right(), away), 0.1f);
    ASSERT_TRUE(house.StepUntil([&] { return house.InState("Hit"); }, 1.0f));
    ASSERT_TRUE(house.StepUntil([&] { return game::SleepEyes::Instance->sleep; }, 2.0f));
    // The strike brought her right hand over the cat.
    const Vec3 hand = house.animator.GetBoneTransform(engine::HumanBone::RightHand)->Position();
    const Vec3 catAt = house.cat.GetTransform().Position();
    EXPECT_LT(glm::distance(Vec3(hand.x, 0.0f, hand.z), Vec3(catAt.x, 0.0f, catAt.z)), 0.05f);
}

TEST_F(Strike, TheStrikeClosesTheCatsEyesAndReloadsTheSandboxTwoSecondsLater) {
    ASSERT_TRUE(house.StepUntil([&] { return game::SleepEyes::Instance->sleep; }, 15.0f));
    // The count is taken at the moment of the strike, so the wait below reacts only to a load that
    // follows it.
    const int loads = house.scene.GetEngine().Scenes().LoadCount();
    const double struckAt = engine::Time::Now();
    ASSERT_TRUE(house.StepUntil([&] { return house.scene.GetEngine().Scenes().LoadCount() > loads; }, 3.0f));
    EXPECT_NEAR(engine::Time::Now() - struckAt, 2.0f, 2.0f * SceneFixture::kStep);
    // Looked up by path in the newly loaded scene, because g was bound to the granny that existed
    // before the load.
    auto* fresh = house.scene.Find<game::GrannySandbox>("/Granny");
    ASSERT_NE(fresh, nullptr);
    EXPECT_FALSE(fresh->chasingCat);
    EXPECT_FALSE(game::SleepEyes::Instance->sleep) << "a fresh overlay with open eyes";
}

TEST(GrannyChase, RunsOutOfTimeOnlyPastChaseMaxTimeThenShakesHerFistAndCalmsThreeSecondsLater) {
    Layout layout;
    layout.cat = {0.0f, 0.0f, 8.0f};
    layout.chaseMaxTime = 2.0f;
    House house(layout);
    game::GrannySandbox& g = house.granny;
    house.HoldStill();
    // Spots the cat within the call itself, so the flag can be checked before any step has run.
    g.ForceCheckForCat();
    ASSERT_TRUE(g.catSpotted);
    house.scene.Step();
    // Exactly at chaseMaxTime nothing happens: with the clock held, elapsed is exactly the limit.
    engine::Time::SetTimeScale(0.0f);
    g.chaseStartTime = engine::Time::Now() - g.chaseMaxTime;
    // Subtracting and storing may round, so the elapsed time might miss 2.0 by its last bits.
    // Copying the elapsed time back into the limit makes the two equal, and only a
    // strictly-greater comparison then keeps her chasing. Once the clock runs again, a single step
    // is enough to pass the limit.
    g.chaseMaxTime = engine::Time::Now() - g.chaseStartTime;
    house.scene.Step();
    EXPECT_TRUE(g.chasingCat);
    EXPECT_FALSE(house.animator.GetNextStateInfo(0).IsName("FistThreat"));
    engine::Time::SetTimeScale(1.0f);
    house.scene.Step();
    EXPECT_FALSE(g.chasingCat);
    EXPECT_FALSE(house.agent.IsEnabled());
    EXPECT_FLOAT_EQ(g.chaseStartTime, engine::Time::Now()) << "the time-out restarts the chase clock";
    const double timedOutAt = engine::Time::Now();
    house.scene.StepSeconds(0.3f);
    EXPECT_TRUE(house.InState("FistThreat"));
    // She turns to the cat while she shakes her fist.
    house.cat.GetTransform().SetPosition({4.0f, 0.0f, 0.0f});
    // This brings the time since the time-out to 1.8 s, still inside the 3 s of fist shaking. The
    // remaining 1.2 s fit the 2 s limit of the wait below.
    house.scene.StepSeconds(1.5f);
    // Multiplying her position by (1, 0, 1) drops its height, so the angle compares headings on
    // the floor.
    EXPECT_LT(engine::AngleBetween(house.grannyNode.GetTransform().Forward(),
                                   Vec3{4.0f, 0.0f, 0.0f} - house.GrannyPosition() * Vec3{1.0f, 0.0f, 1.0f}),
              3.0f);
    ASSERT_TRUE(house.StepUntil([&] { return g.WorkingMood() == GrannyMood::Normal; }, 2.0f));
    EXPECT_NEAR(engine::Time::Now() - timedOutAt, 3.0f, 2.0f * SceneFixture::kStep);
    EXPECT_TRUE(g.catSpotted) << "calming down keeps the cat in mind";
}

TEST(GrannyChase, ARememberedCatTurnsTheNextNoiseIntoAChaseUntilAKnockOutClearsIt) {
    Layout layout;
    layout.cat = {0.0f, 0.0f, 8.0f};
    House house(layout);
    game::GrannySandbox& g = house.granny;
    house.HoldStill();
    g.ForceCheckForCat();
    // Calming her leaves catSpotted set, which is what makes the later CallGranny a chase rather
    // than an investigation.
    g.MakeGrannyNormal();
    // The cat's new place and the noise at (5, 0, -5) are about 11 apart, so a destination within
    // 0.3 of one cannot be mistaken for the other.
    house.cat.GetTransform().SetPosition({-6.0f, 0.0f, -6.0f});  // somewhere behind her now
    house.scene.Step(5);
    g.CallGranny({5.0f, 0.0f, -5.0f});
    house.scene.Step(3);
    EXPECT_LT(glm::distance(house.agent.Destination(), Vec3{-6.0f, 0.0f, -6.0f}), 0.3f) << "after the cat, not the noise";

    g.HitByCat();
    EXPECT_FALSE(g.catSpotted);
    // She lies for 20 s and takes another second to get up. After 22 s she can walk again, and the
    // next call can reach her agent.
    house.scene.StepSeconds(22.0f);
    g.CallGranny({5.0f, 0.0f, -5.0f});
    house.scene.Step(3);
    EXPECT_LT(glm::distance(house.agent.Destination(), Vec3{5.0f, 0.0f, -5.0f}), 0.3f) << "an investigation again";
}

TEST(GrannyDebugKeys, RStartsAChaseAndNCalmsHerWithThePanPutAwayAtOnce) {
    House house;
    game::GrannySandbox& g = house.granny;
    house.HoldStill();
    house.scene.Key("R", true);
    house.scene.Step();
    house.scene.Key("R", false);
    EXPECT_TRUE(g.chasingCat);
    EXPECT_EQ(g.WorkingMood(), GrannyMood::Angry);
    EXPECT_TRUE(house.pan.IsActiveSelf());
    EXPECT_EQ(g.cat.Get(), nullptr) << "R leaves her target alone";
    house.scene.Step(10);
    EXPECT_TRUE(house.InState("WalkPan"));

    house.scene.Key("N", true);
    house.scene.Step();
    house.scene.Key("N", false);
    EXPECT_FALSE(g.chasingCat);
    EXPECT_EQ(g.WorkingMood(), GrannyMood::Normal);
    EXPECT_FALSE(house.pan.IsActiveSelf()) << "at once, not after a shrink";
    house.scene.Step(10);
    EXPECT_TRUE(house.InState("Idle")) << "\"stay\"";
}

TEST(GrannyPan, TurningAngryWhileThePanShrinksKeepsItOut) {
    House house;
    house.HoldStill();
    house.granny.ChasePlayerCat();
    house.scene.StepSeconds(0.5f);
    house.granny.MakeGrannyNormal();
    // Five steps are about 0.08 s, so the pan is still shrinking when she turns angry again. If
    // the old shrink were left to finish, it would switch the pan off during the half second that
    // follows.
    house.scene.Step(5);
    house.granny.ChasePlayerCat();
    house.scene.StepSeconds(0.5f);
    EXPECT_TRUE(house.pan.IsActiveSelf());
    EXPECT_LT(glm::distance(house.pan.GetTransform().LocalScale(), Vec3{1.0f}), 1e-4f);
}
