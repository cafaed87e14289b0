// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/physics/PhysicsTestScene.h"
#include "tests/support/SceneFixture.h"

using engine::Vec3;
using namespace physics_test;

namespace {

constexpr float kEdge = 0.3f;
// Boxes this far apart do not touch, but their bounds (grown by Bullet's contact margin) overlap.
constexpr float kNearGap = 0.01f;

engine::RigidBody& Body(testing_support::SceneFixture& fixture, const std::string& path) {
    return *fixture.Find(path)->GetComponent<engine::RigidBody>();
}

// A stack of three boxes resting on the floor, and a row of boxes beside it close enough that their bounds
// chain into one another without touching; the last of the row is a box that is never let sleep and slides.
void PileAndRestlessNeighbour(engine::Scene& scene) {
    AddFloor(scene);
    for (int i = 0; i < 3; ++i) {
        AddBox(scene, "Stack" + std::to_string(i), Vec3{0.0f, kEdge * (0.5f + static_cast<float>(i)), 0.0f},
               Vec3{kEdge}, 1.0f);
    }
    for (int i = 1; i <= 2; ++i) {
        AddBox(scene, "Row" + std::to_string(i),
               Vec3{static_cast<float>(i) * (kEdge + kNearGap), kEdge * 0.5f, 0.0f}, Vec3{kEdge}, 1.0f);
    }
    engine::Node& restless =
        AddBox(scene, "Restless", Vec3{3.0f * (kEdge + kNearGap), kEdge * 0.5f, 0.0f}, Vec3{kEdge}, 1.0f);
    restless.GetComponent<engine::RigidBody>()->canSleep = false;
}

int StepsUntilAsleep(testing_support::SceneFixture& fixture, const std::vector<std::string>& paths,
                     int limit) {
    engine::PhysicsWorld& world = fixture.GetScene().System<engine::PhysicsWorld>();
    const auto start = world.StepCount();
    while (static_cast<int>(world.StepCount() - start) < limit) {
        fixture.Step();
        bool all = true;
        for (const std::string& path : paths) all = all && Body(fixture, path).IsSleeping();
        if (all) return static_cast<int>(world.StepCount() - start);
    }
    return -1;
}

}  // namespace

TEST(Sleep, ARestingPileSleepsBesideABodyThatDoesNotTouchIt) {
    testing_support::SceneFixture fixture(PileAndRestlessNeighbour);
    // The restless box keeps sliding away from the row, slowly, every step.
    engine::RigidBody& restless = Body(fixture, "/Restless");
    const std::vector<std::string> resting = {"/Stack0", "/Stack1", "/Stack2", "/Row1", "/Row2"};
    engine::PhysicsWorld& world = fixture.GetScene().System<engine::PhysicsWorld>();
    const auto start = world.StepCount();
    int asleepAt = -1;
    while (world.StepCount() - start < 240 && asleepAt < 0) {
        restless.SetVelocity(Vec3{0.02f, 0.0f, 0.0f});
        fixture.Step();
        bool all = true;
        for (const std::string& path : resting) all = all && Body(fixture, path).IsSleeping();
        if (all) asleepAt = static_cast<int>(world.StepCount() - start);
    }
    // Two seconds at rest (120 steps) and a little to settle.
    ASSERT_GT(asleepAt, 0) << "the pile stayed awake while its neighbour moved";
    EXPECT_LE(asleepAt, 150);
    EXPECT_FALSE(restless.IsSleeping());
    // Asleep, the pile stays where it rested.
    EXPECT_NEAR(fixture.Find("/Stack2")->GetTransform().Position().y, kEdge * 2.5f, 0.02f);
}

TEST(Sleep, ASleepingPileWakesWhenPushedChangedOrHit) {
    struct Case {
        const char* name;
        std::function<void(testing_support::SceneFixture&)> disturb;
        const char* woken;  // a body that must be awake after the disturbance
    };
    const std::vector<Case> cases = {
        {"a push on the top box",
         [](auto& f) {
             Body(f, "/Stack2").AddImpulse(Vec3{0.5f, 0.0f, 0.0f});
         },
         "/Stack2"},
        {"a push on the bottom box wakes what rests on it",
         [](auto& f) {
             Body(f, "/Stack0").AddImpulse(Vec3{1.0f, 0.0f, 0.0f});
         },
         "/Stack2"},
        {"a new mass", [](auto& f) { Body(f, "/Row1").mass = 3.0f; }, "/Row1"},
        {"gravity switched off", [](auto& f) { Body(f, "/Row2").useGravity = false; }, "/Row2"},
        {"a box dropped onto the row",
         [](auto& f) {
             AddBox(f.GetScene(), "Dropped", Vec3{kEdge + kNearGap, 1.0f, 0.0f}, Vec3{kEdge}, 1.0f);
         },
         "/Row1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::SceneFixture fixture(PileAndRestlessNeighbour);
        ASSERT_GT(StepsUntilAsleep(fixture, {"/Stack0", "/Stack1", "/Stack2", "/Row1", "/Row2"}, 240), 0);
        c.disturb(fixture);
        bool woke = false;
        for (int i = 0; i < 60 && !woke; ++i) {
            fixture.Step();
            woke = !Body(fixture, c.woken).IsSleeping();
        }
        EXPECT_TRUE(woke);
    }
}

TEST(Sleep, ABoxRestingOnABodyKeptAwakeStaysAwake) {
    testing_support::SceneFixture fixture([](engine::Scene& scene) {
        AddFloor(scene);
        AddBox(scene, "Base", Vec3{0.0f, kEdge * 0.5f, 0.0f}, Vec3{kEdge}, 1.0f)
            .GetComponent<engine::RigidBody>()
            ->canSleep = false;
        AddBox(scene, "Top", Vec3{0.0f, kEdge * 1.5f, 0.0f}, Vec3{kEdge}, 1.0f);
        AddBox(scene, "Alone", Vec3{2.0f, kEdge * 0.5f, 0.0f}, Vec3{kEdge}, 1.0f);
    });
    EXPECT_GT(StepsUntilAsleep(fixture, {"/Alone"}, 240), 0);
    fixture.StepSeconds(2.0f);
    // What rests on a body that may move at any moment must be ready to move with it.
    EXPECT_FALSE(Body(fixture, "/Top").IsSleeping());
    EXPECT_FALSE(Body(fixture, "/Base").IsSleeping());
}

TEST(Sleep, AKinematicBodyMovedIntoAWorldAtRestWakesWhatItMeets) {
    testing_support::SceneFixture fixture([](engine::Scene& scene) {
        AddFloor(scene);
        AddBox(scene, "Box", Vec3{0.0f, kEdge * 0.5f, 0.0f}, Vec3{kEdge}, 1.0f);
        AddBox(scene, "Paddle", Vec3{2.0f, kEdge * 0.5f, 0.0f}, Vec3{kEdge})
            .AddComponent<engine::RigidBody>()
            .isKinematic = true;
    });
    ASSERT_GT(StepsUntilAsleep(fixture, {"/Box"}, 240), 0);
    // Set against the box's side, a little into it: the box must wake and be pushed out.
    fixture.Find("/Paddle")->GetTransform().SetPosition(Vec3{kEdge - 0.02f, kEdge * 0.5f, 0.0f});
    fixture.StepSeconds(0.25f);
    EXPECT_LT(fixture.Find("/Box")->GetTransform().Position().x, -0.01f);
}
