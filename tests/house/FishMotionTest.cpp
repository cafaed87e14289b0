// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "engine/scene/Scene.h"
#include "game/objects/FishMotion.h"
#include "tests/support/SceneFixture.h"

using engine::Vec3;
using testing_support::SceneFixture;

namespace {
// Half sizes, measured from the tank's origin: Inside compares absolute local coordinates with
// them, so the water is 0.6 long, 0.2 high and 0.24 wide.
const Vec3 kExtents{0.3f, 0.1f, 0.12f};

// A tank turned and lifted off the origin, so that a fish swimming in world space instead of the tank's own
// would show; two fish in it.
void BuildTank(engine::Scene& s) {
    engine::Node& tank = s.CreateNode("Tank");
    tank.GetTransform().SetPosition({2.0f, 0.9f, -1.0f});
    tank.GetTransform().SetRotation(engine::EulerDegrees(0.0f, 60.0f, 0.0f));
    for (const char* name : {"Goldfish", "Guppy"}) {
        engine::Node& fish = s.CreateNode(name, &tank);
        auto& motion = fish.AddComponent<game::FishMotion>();
        motion.swimExtents = kExtents;
        motion.speed = 0.15f;
        motion.turnSpeed = 120.0f;
    }
    // The offset is in the tank's own axes and lies within kExtents (0.2 of 0.3, 0.05 of 0.1), so
    // this fish starts in the water.
    s.Find("/Tank/Guppy")->GetTransform().SetLocalPosition({0.2f, -0.05f, 0.0f});
}

// Takes the fish's world position back through the tank's transform, so the tank's turn and lift
// drop out and each axis can be held to its own half size.
bool Inside(const engine::Node& tank, const engine::Node& fish) {
    const Vec3 local = tank.GetTransform().InverseTransformPoint(fish.GetTransform().Position());
    // Going to world space and back rounds a little, so a fish right at the edge may read slightly
    // past it.
    const Vec3 slack(1e-4f);
    return glm::all(glm::lessThanEqual(glm::abs(local), kExtents + slack));
}
}  // namespace

TEST(FishMotion, SwimsAboutTheWholeTankWithoutLeavingTheWater) {
    SceneFixture scene(BuildTank, 7);
    engine::Node& tank = *scene.Find("/Tank");
    engine::Node& fish = *scene.Find("/Tank/Goldfish");
    // Both bounds start far beyond the tank on the wrong side, so the first sample replaces them.
    Vec3 lowest = Vec3(1e9f);
    Vec3 highest = Vec3(-1e9f);
    float travelled = 0.0f;
    Vec3 last = fish.GetTransform().Position();
    for (int frame = 0; frame < 60 * 40; ++frame) {
        scene.Step();
        ASSERT_TRUE(Inside(tank, fish)) << "frame " << frame;
        const Vec3 local = tank.GetTransform().InverseTransformPoint(fish.GetTransform().Position());
        lowest = glm::min(lowest, local);
        highest = glm::max(highest, local);
        travelled += glm::distance(last, fish.GetTransform().Position());
        last = fish.GetTransform().Position();
    }
    // At 0.15 units a second for 40 seconds the full distance is 6.0, and 80 percent of that, 4.8,
    // is asked for. The sum is of straight steps between frames.
    EXPECT_GT(travelled, 0.15f * 40.0f * 0.8f) << "it keeps swimming at its speed";
    // It roams the tank's length, not a corner of it.
    EXPECT_GT(highest.x - lowest.x, kExtents.x);
    EXPECT_GT(highest.z - lowest.z, kExtents.z * 0.6f);
}

TEST(FishMotion, TurnsNoFasterThanItsTurnSpeedAndStaysLevelish) {
    SceneFixture scene(BuildTank, 3);
    engine::Node& fish = *scene.Find("/Tank/Guppy");
    // One step runs before the first sample, so the limit is measured between later steps and not
    // from the pose BuildTank left.
    scene.Step();
    engine::Quat previous = fish.GetTransform().Rotation();
    for (int frame = 0; frame < 60 * 20; ++frame) {
        scene.Step();
        const engine::Quat now = fish.GetTransform().Rotation();
        // The limit is the turn speed times one step, with 0.05 degrees for rounding; a step of
        // 1/60 s would allow 2.05 degrees.
        EXPECT_LE(engine::AngleBetween(previous, now), 120.0f * SceneFixture::kStep + 0.05f) << "frame " << frame;
        // Climbs and dives are flattened: a fish never points more than about 45 degrees up or down.
        const Vec3 forward = fish.GetTransform().Forward();
        // Forward has unit length, so its y is the sine of the pitch: 0.75 is about 48.6 degrees.
        EXPECT_LT(std::abs(forward.y), 0.75f) << "frame " << frame;
        previous = now;
    }
}

TEST(FishMotion, TwoFishWithOneSeedSwimTheSameWay) {
    auto run = [] {
        // Each run builds its own tank with seed 11, so nothing carries over from the first run to
        // the second.
        SceneFixture scene(BuildTank, 11);
        scene.Step(600);
        return scene.Find("/Tank/Goldfish")->GetTransform().Position();
    };
    const Vec3 a = run();
    const Vec3 b = run();
    EXPECT_LT(glm::distance(a, b), 1e-5f);
}
