// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "tests/physics/PhysicsTestScene.h"
#include "tests/support/SceneFixture.h"

using engine::Vec3;
using namespace physics_test;

namespace {

// Steps frames until the world has run one more fixed step.
void StepUntilPhysicsStep(testing_support::SceneFixture& fixture) {
    engine::PhysicsWorld& world = fixture.GetScene().System<engine::PhysicsWorld>();
    // Taken before any frame runs, because a single frame need not contain a fixed step.
    const auto before = world.StepCount();
    while (world.StepCount() == before) fixture.Step();
}

// With gravity off and nothing to touch, the ball's motion comes from what a test applies to it.
// The body is returned so that a caller can adjust it while the scene is being built.
engine::RigidBody& FloatingBall(engine::Scene& scene) {
    engine::Node& ball = scene.CreateNode("Ball");
    ball.GetTransform().SetPosition(Vec3{0.0f, 5.0f, 0.0f});
    auto& body = ball.AddComponent<engine::RigidBody>();
    body.useGravity = false;
    ball.AddComponent<engine::SphereCollider>();
    return body;
}

}  // namespace

TEST(RigidBody, AnImpulseChangesTheVelocityOnlyAfterTheNextStep) {
    testing_support::SceneFixture fixture([](engine::Scene& scene) { FloatingBall(scene); });
    fixture.Step();
    auto* body = fixture.Find<engine::RigidBody>("/Ball");

    body->AddImpulse(Vec3{2.0f, 0.0f, 0.0f});
    // The impulse is still pending here: velocity and position must not change until a fixed step
    // consumes it.
    EXPECT_EQ(body->Velocity(), Vec3{0.0f});
    EXPECT_EQ(fixture.Find("/Ball")->GetTransform().Position().x, 0.0f);

    StepUntilPhysicsStep(fixture);
    EXPECT_NEAR(body->Velocity().x, 2.0f, 1e-4f);
    // One impulse, once: later steps do not add it again.
    StepUntilPhysicsStep(fixture);
    EXPECT_NEAR(body->Velocity().x, 2.0f, 1e-4f);
}

TEST(RigidBody, AVelocitySetDirectlyHoldsAtOnce) {
    testing_support::SceneFixture fixture([](engine::Scene& scene) { FloatingBall(scene); });
    auto* body = fixture.Find<engine::RigidBody>("/Ball");
    body->SetVelocity(Vec3{0.0f, 0.0f, 3.0f});
    EXPECT_EQ(body->Velocity(), (Vec3{0.0f, 0.0f, 3.0f}));

    StepUntilPhysicsStep(fixture);
    // The distance proves that exactly one fixed step ran with the new velocity. At 60 steps a
    // second that is 3 / 60 = 0.05, and a second step would double it, far outside the tolerance.
    EXPECT_NEAR(fixture.Find("/Ball")->GetTransform().Position().z, 3.0f * engine::Time::kFixedStep, 1e-4f);
}

// Both pushes are applied before the same step, on separate axes so that each can be read alone.
// With mass 4, the impulse of 8 gives 8 / 4 = 2 along x, while the velocity change of 1.5 arrives
// undivided along z.
TEST(RigidBody, ImpulsesScaleWithMassAndVelocityChangesDoNot) {
    testing_support::SceneFixture fixture([](engine::Scene& scene) { FloatingBall(scene).mass = 4.0f; });
    auto* body = fixture.Find<engine::RigidBody>("/Ball");
    body->AddForce(Vec3{8.0f, 0.0f, 0.0f}, engine::ForceMode::Impulse);
    body->AddForce(Vec3{0.0f, 0.0f, 1.5f}, engine::ForceMode::VelocityChange);
    StepUntilPhysicsStep(fixture);
    EXPECT_NEAR(body->Velocity().x, 2.0f, 1e-4f);
    EXPECT_NEAR(body->Velocity().z, 1.5f, 1e-4f);
}

TEST(RigidBody, AKinematicBodyFollowsItsNodeAndFallsOnceSwitchedOff) {
    testing_support::SceneFixture fixture([](engine::Scene& scene) {
        AddFloor(scene);
        engine::Node& lamp = AddBox(scene, "Lamp", Vec3{0.0f, 3.0f, 0.0f}, Vec3{0.5f});
        // AddBox was given no mass and so added no body; this one is kinematic from the start.
        lamp.AddComponent<engine::RigidBody>().isKinematic = true;
    });
    engine::Node& lamp = *fixture.Find("/Lamp");
    fixture.StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(lamp.GetTransform().Position().y, 3.0f) << "a kinematic body does not fall";

    lamp.GetTransform().SetPosition(Vec3{1.0f, 2.0f, 0.0f});
    // The world takes up the node's new pose in a fixed step, so the ray must wait for one.
    StepUntilPhysicsStep(fixture);
    auto hit = fixture.GetScene().System<engine::PhysicsWorld>().Raycast(Vec3{1.0f, 10.0f, 0.0f},
                                                                         -engine::kUp, 20.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->node.Get(), &lamp);
    // The lamp's top is its centre at 2 plus half its 0.5 height.
    EXPECT_NEAR(hit->point.y, 2.25f, 1e-3f);

    lamp.GetComponent<engine::RigidBody>()->SetKinematic(false);
    fixture.StepSeconds(1.5f);
    // Now dynamic, it drops until its half-height of 0.25 rests on the floor at y 0.
    EXPECT_NEAR(lamp.GetTransform().Position().y, 0.25f, 0.02f);
}

TEST(RigidBody, ABodyMovedByCodeIsPutWhereTheCodePutIt) {
    testing_support::SceneFixture fixture([](engine::Scene& scene) {
        AddFloor(scene);
        AddBox(scene, "Pot", Vec3{0.0f, 0.25f, 0.0f}, Vec3{0.5f}, 1.0f);
    });
    fixture.StepSeconds(1.0f);
    engine::Node& pot = *fixture.Find("/Pot");
    // Either state counts as rest, because a body may lie still for a while before it is put to
    // sleep.
    ASSERT_TRUE(pot.GetComponent<engine::RigidBody>()->IsSleeping() ||
                glm::length(pot.GetComponent<engine::RigidBody>()->Velocity()) < 0.01f);

    pot.GetTransform().SetPosition(Vec3{3.0f, 2.0f, 0.0f});
    StepUntilPhysicsStep(fixture);
    // Had the step written the body's old pose back to the node, x would be 0 again. The height
    // check alone would miss that, since the old height of 0.25 is also below 2.
    EXPECT_NEAR(pot.GetTransform().Position().x, 3.0f, 1e-3f);
    EXPECT_LT(pot.GetTransform().Position().y, 2.0f) << "it falls from where it was put";
    fixture.StepSeconds(1.5f);
    EXPECT_NEAR(pot.GetTransform().Position().y, 0.25f, 0.02f);
    EXPECT_NEAR(pot.GetTransform().Position().x, 3.0f, 0.01f);
}

// The table node has the body and no collider; its five child boxes have colliders and no bodies.
// AddBox places them in world space even under a parent, so their coordinates are not offsets from
// the table.
TEST(RigidBody, ChildCollidersMakeOneCompoundBody) {
    testing_support::SceneFixture fixture([](engine::Scene& scene) {
        AddFloor(scene);
        engine::Node& table = scene.CreateNode("Table");
        table.GetTransform().SetPosition(Vec3{0.0f, 2.0f, 0.0f});
        table.AddComponent<engine::RigidBody>().mass = 10.0f;
        AddBox(scene, "Top", Vec3{0.0f, 2.5f, 0.0f}, Vec3{2.0f, 0.1f, 1.0f}, 0.0f, Vec3{0.0f}, &table);
        for (float x : {-0.9f, 0.9f}) {
            for (float z : {-0.4f, 0.4f}) {
                AddBox(scene, "Leg", Vec3{x, 2.0f, z}, Vec3{0.1f, 1.0f, 0.1f}, 0.0f, Vec3{0.0f}, &table);
            }
        }
    });
    fixture.StepSeconds(2.0f);
    // It lands on its four legs: the legs' feet at the floor, the top 1 m up, nothing tipped.
    engine::Node& table = *fixture.Find("/Table");
    // The legs are 1 m tall and centred on the table's origin, so the origin comes to rest 0.5
    // above the floor. The top, placed 0.5 above the origin, ends at 1.0.
    EXPECT_NEAR(table.GetTransform().Position().y, 0.5f, 0.02f);
    EXPECT_NEAR(fixture.Find("/Table/Top")->GetTransform().Position().y, 1.0f, 0.02f);
    // An up vector with y above 0.999 allows a tilt of about 2.5 degrees at most.
    EXPECT_GT(table.GetTransform().Up().y, 0.999f);
}

TEST(RigidBody, DisablingAColliderTakesItOutOfTheWorld) {
    testing_support::SceneFixture fixture([](engine::Scene& scene) {
        AddFloor(scene);
        AddBox(scene, "Shelf", Vec3{0.0f, 1.0f, 0.0f}, Vec3{2.0f, 0.1f, 2.0f});
        AddBox(scene, "Vase", Vec3{0.0f, 1.3f, 0.0f}, Vec3{0.3f}, 1.0f);
    });
    fixture.StepSeconds(0.5f);
    engine::Node& vase = *fixture.Find("/Vase");
    // The shelf's upper face is at 1.05 and the vase's half-height is 0.15, so it rests at 1.2.
    // Once the shelf's collider is gone it rests on the floor at 0.15.
    EXPECT_NEAR(vase.GetTransform().Position().y, 1.2f, 0.02f);

    fixture.Find<engine::BoxCollider>("/Shelf")->SetEnabled(false);
    fixture.StepSeconds(1.0f);
    EXPECT_NEAR(vase.GetTransform().Position().y, 0.15f, 0.02f)
        << "a sleeping body wakes when its support goes";
}

// A pot rests on the floor between a limb and a thin wall. The limb then arrives beside it, either by
// a jump no limb could make in one step (it is placed) or by ordinary motion (it sweeps and pushes).
struct KinematicArrival {
    // Becomes the suffix of the generated test's name, so it must be unique among the cases and
    // hold only letters, digits or underscores.
    const char* name;
    float from;         // where the limb starts, along x
    float to;           // where it is one step later, touching the pot
    float maxPotSpeed;  // the fastest the pot may move after the arrival
};

class KinematicArrivalTest : public ::testing::TestWithParam<KinematicArrival> {};

// The pot spans x -0.1 to 0.1 and the wall's near face is at 0.47, which leaves the pot 0.37 of
// free travel. The hand is placed overlapping the pot, and the pot must be freed without being
// shot through the wall or the floor.
TEST_P(KinematicArrivalTest, APotTouchedByALimbStaysInsideTheWall) {
    const KinematicArrival arrival = GetParam();
    testing_support::SceneFixture fixture([&](engine::Scene& scene) {
        AddFloor(scene);
        AddBox(scene, "Pot", Vec3{0.0f, 0.1f, 0.0f}, Vec3{0.2f}, 1.0f);
        AddBox(scene, "Wall", Vec3{0.5f, 1.0f, 0.0f}, Vec3{0.06f, 2.0f, 4.0f});
        engine::Node& hand = AddBox(scene, "Hand", Vec3{arrival.from, 0.1f, 0.0f}, Vec3{0.2f});
        hand.AddComponent<engine::RigidBody>().isKinematic = true;
    });
    engine::Node& pot = *fixture.Find("/Pot");
    engine::Node& hand = *fixture.Find("/Hand");
    fixture.StepSeconds(0.5f);
    hand.GetTransform().SetPosition(Vec3{arrival.to, 0.1f, 0.0f});
    StepUntilPhysicsStep(fixture);
    // The hand does not move again in this second step, so the speed read next is what the pot has
    // after the limb has stopped.
    StepUntilPhysicsStep(fixture);
    auto* body = pot.GetComponent<engine::RigidBody>();
    EXPECT_LT(glm::length(body->Velocity()), arrival.maxPotSpeed);
    fixture.StepSeconds(2.0f);
    // Resting against the wall puts the pot's centre near 0.37; past 0.5 it would be beyond the
    // wall's middle.
    EXPECT_LT(pot.GetTransform().Position().x, 0.5f) << "the pot went through the wall";
    EXPECT_GT(pot.GetTransform().Position().y, 0.0f);
}

// The hand's leading face is 0.1 ahead of its centre, so the cases end 0.05, 0.15 and 0.03 deep in
// the pot. They cover 5.85, 0.75 and 0.03 in one step; at 60 steps a second the first would mean
// 351 units a second, which must not be passed on to the pot. The last is a plain push at 1.8,
// starting with the two faces just touching.
INSTANTIATE_TEST_SUITE_P(RigidBody, KinematicArrivalTest,
                         ::testing::Values(KinematicArrival{"JumpAcrossTheRoom", -6.0f, -0.15f, 6.0f},
                                           KinematicArrival{"SnapIntoThePot", -0.8f, -0.05f, 6.0f},
                                           KinematicArrival{"OrdinaryReach", -0.2f, -0.17f, 6.0f}),
                         [](const auto& param) { return std::string(param.param.name); });
