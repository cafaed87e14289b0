// SPDX-License-Identifier: MIT
// Engine settings the fixed levels stand on: a world's own fixed step and bodies that may not sleep.
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "tests/support/Floor.h"
#include "tests/support/SceneFixture.h"

using engine::Vec3;

namespace {

// The cube has edges of 0.3, so its centre rests 0.15 above the floor it lies on. The body is
// returned so that a caller can still change its settings while the scene is being built.
engine::RigidBody& AddCube(engine::Scene& scene, const std::string& name, Vec3 position) {
    engine::Node& node = scene.CreateNode(name);
    node.GetTransform().SetPosition(position);
    node.AddComponent<engine::BoxCollider>().size = Vec3{0.3f};
    return node.AddComponent<engine::RigidBody>();
}

}  // namespace

// The wanted steps are the time played divided by the world's step: 60 frames are one second,
// which holds 120 steps of 1/120 s.
struct StepCase {
    float worldStep;  // the world's fixed step, seconds
    int frames;       // frames of 1/60 s
    int wantedSteps;  // physics steps they must run
};

class WorldFixedStep : public testing::TestWithParam<StepCase> {};

TEST_P(WorldFixedStep, RunsTheStepsItsOwnStepAsksFor) {
    const StepCase c = GetParam();
    testing_support::SceneFixture fixture([&](engine::Scene& scene) {
        // Set while the scene is being built, so the very first frame already runs with this step.
        engine::Physics::World(scene).SetFixedStep(c.worldStep);
        testing_support::AddFloor(scene, {.width = 20.0f});
    });
    engine::PhysicsWorld& world = engine::Physics::World(fixture.GetScene());
    std::int64_t before = world.StepCount();
    for (int i = 0; i < c.frames; ++i) {
        fixture.Step();
        // A step equal to the frame runs exactly once every frame, never two then none.
        if (c.worldStep == testing_support::SceneFixture::kStep) {
            EXPECT_EQ(world.StepCount(), before + 1) << i;
        }
        before = world.StepCount();
    }
    // Compares the count since the world began, not a difference, so building the fixture must not
    // have run a step.
    EXPECT_EQ(world.StepCount(), c.wantedSteps);
}

INSTANTIATE_TEST_SUITE_P(Steps, WorldFixedStep,
                         testing::Values(StepCase{1.0f / 60.0f, 600, 600},
                                         StepCase{engine::Time::kFixedStep, 60, 50},
                                         StepCase{1.0f / 120.0f, 60, 120}));

// Zero and a negative step are each refused with a message of their own, hence the count of 2, and
// the world keeps the default step it started with.
TEST(WorldFixedStep, ARefusedStepKeepsTheOldOne) {
    testing_support::SceneFixture fixture(
        [](engine::Scene& scene) { testing_support::AddFloor(scene, {.width = 20.0f}); });
    engine::PhysicsWorld& world = engine::Physics::World(fixture.GetScene());
    world.SetFixedStep(0.0f);
    world.SetFixedStep(-1.0f);
    EXPECT_EQ(world.FixedStep(), engine::Time::kFixedStep);
    EXPECT_EQ(fixture.Log().Count("physics: a fixed step must be above 0"), 2);
}

TEST(RigidBodySleep, ABodyThatMayNotSleepStaysAwakeAtRestAndOneThatMayFallsAsleep) {
    testing_support::SceneFixture fixture([](engine::Scene& scene) {
        testing_support::AddFloor(scene, {.width = 20.0f});
        AddCube(scene, "Sleeper", {-1.0f, 0.2f, 0.0f});
        AddCube(scene, "Insomniac", {1.0f, 0.2f, 0.0f}).canSleep = false;
    });
    // Five seconds cover the short drop from 0.2 to 0.15 and leave the cube lying still long
    // enough to fall asleep.
    fixture.StepSeconds(5.0f);
    auto* sleeper = fixture.Find<engine::RigidBody>("/Sleeper");
    auto* insomniac = fixture.Find<engine::RigidBody>("/Insomniac");
    EXPECT_TRUE(sleeper->IsSleeping());
    EXPECT_FALSE(insomniac->IsSleeping());
    EXPECT_NEAR(insomniac->GetTransform().Position().y, 0.15f, 0.01f)
        << "awake, and still at rest on the floor";

    // Switched at run time either way.
    insomniac->canSleep = true;
    sleeper->canSleep = false;
    // The sleeper is asleep at this point, so it is woken explicitly; the check below then shows
    // that it stays awake.
    sleeper->WakeUp();
    fixture.StepSeconds(5.0f);
    EXPECT_TRUE(insomniac->IsSleeping());
    EXPECT_FALSE(sleeper->IsSleeping());
}
