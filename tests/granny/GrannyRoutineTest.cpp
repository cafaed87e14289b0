// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/core/Time.h"
#include "tests/granny/GrannyTestScene.h"

using engine::Vec3;
using game::CurrentAction;
using granny_test::House;
using testing_support::SceneFixture;

// Her agent is switched off by hand and a full second passes without the walk animation, so
// neither the routine nor the passing time may start her moving. Playing "Walk" is the one change
// after that.
TEST(GrannyRoutine, SetsOffForTheChairOnlyOnceTheWalkPlays) {
    House house;
    house.HoldStill();
    house.agent.SetEnabled(false);
    const Vec3 start = house.GrannyPosition();
    house.scene.StepSeconds(1.0f);
    EXPECT_FALSE(house.agent.IsEnabled()) << "no walk animation: the agent stays off";
    EXPECT_FALSE(house.agent.HasPath());
    EXPECT_LT(glm::distance(house.GrannyPosition(), start), 1e-4f);

    house.animator.Play("Walk");
    // A single frame must both switch the agent back on and give it the chair as its destination.
    house.scene.Step();
    EXPECT_TRUE(house.agent.IsEnabled());
    EXPECT_LT(glm::distance(house.agent.Destination(), Vec3{-4.0f, 0.0f, 4.0f}), 0.2f);
}

// Walks the routine through indices 0, 1, 2 and back to 0, with each stay cut to 1.5 seconds. The
// parts depend on each other: every wait starts from the state the one before it left.
TEST(GrannyRoutine, CyclesChairWindowCouchAndBackToTheChair) {
    granny_test::Layout layout;
    layout.actionTime = 1.5f;
    House house(layout);
    game::GrannySandbox& g = house.granny;

    // Chair: no time passes until she has been told to sit; then actionTime seated, facing away from the
    // chair's forward.
    ASSERT_TRUE(house.StepUntil([&] { return g.onPoint; }, 20.0f));
    EXPECT_EQ(g.actionNumber, 0);
    // The check sits inside the condition so that it runs on every frame between her arrival and
    // sitOn; a timer that started on arrival would fail here.
    ASSERT_TRUE(house.StepUntil([&] {
        if (!g.sitOn) {
            EXPECT_EQ(g.actionTimePassed, 0.0f) << "counted before she sat";
        }
        return g.sitOn;
    }, 10.0f));
    ASSERT_TRUE(house.StepUntil([&] { return house.InState("Sitting"); }, 1.0f));
    // The seated time is measured from the Sitting state, which may come a little after sitOn,
    // hence the wider tolerance of 0.1 than at the window.
    const double satAt = engine::Time::Now();
    ASSERT_TRUE(house.StepUntil([&] { return g.actionNumber == 1; }, 5.0f));
    EXPECT_NEAR(engine::Time::Now() - satAt, layout.actionTime, 0.1f);
    EXPECT_EQ(g.currentAction, CurrentAction::LookAtTheWindow);
    EXPECT_FALSE(g.onPoint);
    EXPECT_FALSE(g.sitOn);

    // Window: "stay" on arrival, actionTime standing counted from the arrival.
    ASSERT_TRUE(house.StepUntil([&] { return g.onPoint; }, 20.0f));
    const double arrivedAt = engine::Time::Now();
    EXPECT_LE(glm::distance(house.GrannyPosition(), Vec3{4.0f, 0.0f, 4.0f}), 0.7f);
    EXPECT_FALSE(house.agent.IsEnabled());
    // These ten frames give the animator time to reach Idle. They count towards her stay, because
    // arrivedAt was taken before them.
    house.scene.Step(10);
    EXPECT_TRUE(house.InState("Idle")) << "\"stay\" was fired at the window";
    ASSERT_TRUE(house.StepUntil([&] { return g.actionNumber == 2; }, 5.0f));
    EXPECT_NEAR(engine::Time::Now() - arrivedAt, layout.actionTime, 0.05f);
    EXPECT_EQ(g.currentAction, CurrentAction::SittingOnCouch);

    // Couch, then back to point 0.
    ASSERT_TRUE(house.StepUntil([&] { return g.sitOn; }, 30.0f));
    // The couch faces -x, so seated with her back to it she must look along +x, within 2 degrees.
    const engine::Vec3 couchForward{-1.0f, 0.0f, 0.0f};
    house.scene.Step(30);
    EXPECT_LT(engine::AngleBetween(house.grannyNode.GetTransform().Forward(), -couchForward), 2.0f);
    ASSERT_TRUE(house.StepUntil([&] { return g.actionNumber == 0; }, 5.0f));
    EXPECT_EQ(g.currentAction, CurrentAction::SittingOnChairAtKitchen);
    EXPECT_FALSE(g.onPoint);
    // The index moves on while she is still seated, and a destination needs the walk to play
    // first, so she gets a second before it is read.
    house.scene.StepSeconds(1.0f);
    EXPECT_LT(glm::distance(house.agent.Destination(), Vec3{-4.0f, 0.0f, 4.0f}), 0.2f);
}

// With one point left, index 1 is the first one out of range. The step repeats for a second of
// frames, yet one log entry is allowed and the index must neither advance nor wrap.
TEST(GrannyRoutine, ARoutineWithTooFewPointsEndsItsStepAndIsLoggedOnce) {
    House house;
    house.granny.walkPoints.resize(1);
    house.granny.actionNumber = 1;
    house.scene.StepSeconds(1.0f);
    EXPECT_EQ(house.scene.Log().Count("walkPoints"), 1);
    EXPECT_EQ(house.granny.actionNumber, 1);
}
