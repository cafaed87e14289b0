// SPDX-License-Identifier: MIT
// Nothing falls for ever: a body or a mover below the world's kill floor is held there and named once in the
// log.
#include <gtest/gtest.h>

#include <optional>

#include "engine/core/Time.h"
#include "engine/physics/PhysicsSettings.h"
#include "tests/physics/PhysicsTestScene.h"
#include "tests/support/SceneFixture.h"

using engine::Vec3;
using namespace physics_test;

namespace {

// A 2 x 2 platform whose top is at 0 and whose underside is at -1: the lowest static geometry.
void AddPlatform(engine::Scene& scene) {
    AddBox(scene, "Platform", Vec3{0.0f, -0.5f, 0.0f}, Vec3{2.0f, 1.0f, 2.0f});
}

// A ball off the platform's edge, falling from the start.
engine::Node& AddBall(engine::Scene& scene, Vec3 at = Vec3{3.0f, 1.0f, 0.0f}) {
    engine::Node& ball = scene.CreateNode("Ball");
    ball.GetTransform().SetPosition(at);
    ball.AddComponent<engine::RigidBody>();
    ball.AddComponent<engine::SphereCollider>().radius = 0.2f;
    return ball;
}

float Height(testing_support::SceneFixture& fixture, const char* path) {
    return fixture.Find(path)->GetTransform().Position().y;
}

}  // namespace

TEST(KillFloor, LiesWhereTheSceneSaysElseTenBelowTheLowestStaticCollider) {
    struct Case {
        const char* what;
        bool platform;
        std::optional<float> sceneFloor;
        float expected;
    };
    const Case cases[] = {
        {"below the platform's underside", true, std::nullopt, -11.0f},
        {"the scene's own", true, -3.0f, -3.0f},
        {"with no static geometry, below 0", false, std::nullopt, -10.0f},
    };
    for (const Case& c : cases) {
        testing_support::SceneFixture fixture([&](engine::Scene& scene) {
            if (c.platform) AddPlatform(scene);
            if (c.sceneFloor)
                scene.CreateNode("Settings").AddComponent<engine::PhysicsSettings>().killFloor = c.sceneFloor;
            AddBall(scene);
        });
        EXPECT_FLOAT_EQ(engine::Physics::World(fixture.GetScene()).KillFloor(), c.expected) << c.what;
        fixture.StepSeconds(4.0f);
        // Held within a step's fall of the floor (some 0.3 units at that speed), not 80 units down.
        const float y = Height(fixture, "/Ball");
        EXPECT_LT(y, c.expected) << c.what;
        EXPECT_GT(y, c.expected - 0.5f) << c.what;
    }
}

TEST(KillFloor, ABodyThatFallsOutOfTheWorldIsHeldNamedOnceAndFreedWhenPutBack) {
    testing_support::SceneFixture fixture([](engine::Scene& scene) {
        AddPlatform(scene);
        AddBall(scene);
    });
    fixture.StepSeconds(3.0f);
    auto& body = *fixture.Find<engine::RigidBody>("/Ball");
    ASSERT_TRUE(body.IsOutOfWorld());
    const float held = Height(fixture, "/Ball");
    EXPECT_EQ(fixture.Log().Count("physics: /Ball fell below the world at y=-11."), 1) << fixture.Log().All();

    // Held: no fall, no velocity, and pushes do nothing; nor is it named again.
    body.AddImpulse(Vec3{0.0f, -5.0f, 0.0f});
    body.SetVelocity(Vec3{0.0f, -20.0f, 0.0f});
    fixture.StepSeconds(1.0f);
    EXPECT_FLOAT_EQ(Height(fixture, "/Ball"), held);
    EXPECT_EQ(body.Velocity(), Vec3{0.0f});
    EXPECT_EQ(fixture.Log().Count("fell below the world"), 1);

    // Put back above the platform by code, it falls again from rest and lands.
    fixture.Find("/Ball")->GetTransform().SetPosition(Vec3{0.0f, 1.0f, 0.0f});
    fixture.StepSeconds(1.5f);
    EXPECT_FALSE(body.IsOutOfWorld());
    EXPECT_NEAR(Height(fixture, "/Ball"), 0.2f, 0.02f);
    EXPECT_EQ(fixture.Log().Count("fell below the world"), 1);
}

TEST(KillFloor, BodiesThatCodeDrivesAreNeverHeld) {
    // A kinematic body goes where its node goes, however low; only the simulation's own falls count.
    testing_support::SceneFixture fixture([](engine::Scene& scene) {
        AddPlatform(scene);
        AddBall(scene, Vec3{0.0f, -40.0f, 0.0f}).GetComponent<engine::RigidBody>()->isKinematic = true;
    });
    fixture.StepSeconds(0.5f);
    fixture.Find("/Ball")->GetTransform().SetPosition(Vec3{0.0f, -60.0f, 0.0f});
    fixture.StepSeconds(0.5f);
    EXPECT_FALSE(fixture.Find<engine::RigidBody>("/Ball")->IsOutOfWorld());
    EXPECT_FLOAT_EQ(Height(fixture, "/Ball"), -60.0f);
    EXPECT_EQ(fixture.Log().Count("fell below the world"), 0);
}

TEST(KillFloor, AMoverThatFallsOutOfTheWorldStopsThereAndMovesAgainWhenPutBack) {
    testing_support::SceneFixture fixture([](engine::Scene& scene) {
        AddPlatform(scene);
        engine::Node& cat = scene.CreateNode("Cat");
        cat.GetTransform().SetPosition(Vec3{0.0f, 0.02f, 0.0f});
        auto& mover = cat.AddComponent<engine::CharacterMover>();
        mover.height = 0.5f;
        mover.radius = 0.2f;
        mover.center = Vec3{0.0f, 0.25f, 0.0f};
    });
    auto& mover = *fixture.Find<engine::CharacterMover>("/Cat");
    engine::Transform& cat = fixture.Find("/Cat")->GetTransform();
    // Walks off the edge at 4 m/s and falls as the cat's controller makes it fall, without limit.
    float vertical = 0.0f;
    auto walk = [&](float seconds) {
        const float end = engine::Time::Now() + seconds;
        while (engine::Time::Now() < end) {
            fixture.Step();
            const float dt = engine::Time::DeltaTime();
            vertical = mover.IsGrounded() ? -2.0f : vertical - 15.0f * dt;
            mover.Move(Vec3{4.0f * dt, vertical * dt, 0.0f});
        }
    };
    walk(3.0f);
    ASSERT_TRUE(mover.IsOutOfWorld());
    const Vec3 held = cat.Position();
    EXPECT_LT(held.y, -11.0f);
    EXPECT_GT(held.y, -12.0f) << "stopped in the move that took it below";
    EXPECT_EQ(fixture.Log().Count("physics: /Cat fell below the world at y=-11."), 1) << fixture.Log().All();

    walk(1.0f);
    EXPECT_EQ(cat.Position(), held) << "its moves are refused";
    EXPECT_EQ(mover.Velocity(), Vec3{0.0f});

    // Put back on the platform, it walks and falls again; the second fall is held too, and not named again.
    cat.SetPosition(Vec3{-0.9f, 0.02f, 0.0f});
    vertical = 0.0f;
    walk(0.2f);
    EXPECT_FALSE(mover.IsOutOfWorld());
    EXPECT_GT(cat.Position().x, -0.2f);
    walk(3.0f);
    EXPECT_TRUE(mover.IsOutOfWorld());
    EXPECT_EQ(fixture.Log().Count("fell below the world"), 1);
}
