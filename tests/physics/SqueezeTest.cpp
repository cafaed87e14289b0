// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/physics/CapsuleCollider.h"
#include "tests/physics/PhysicsTestScene.h"
#include "tests/support/SceneFixture.h"

using engine::Quat;
using engine::Vec3;
using namespace physics_test;

namespace {

// The broken flower pot: a flat slab of shards that does not turn.
engine::Node& AddShards(engine::Scene& scene, Vec3 position, float yaw = 0.0f) {
    engine::Node& shards =
        AddBox(scene, "Shards", position, Vec3{0.3f, 0.03f, 0.3f}, 0.8f, Vec3{0.0f, yaw, 0.0f});
    auto* body = shards.GetComponent<engine::RigidBody>();
    body->freezeRotationX = body->freezeRotationY = body->freezeRotationZ = true;
    return shards;
}

// The granny's lower arm while she is animated: a kinematic capsule hanging from its node.
engine::Node& AddForearm(engine::Scene& scene, Vec3 position, Quat rotation) {
    engine::Node& arm = scene.CreateNode("Forearm");
    arm.GetTransform().SetPosition(position);
    arm.GetTransform().SetRotation(rotation);
    arm.AddComponent<engine::RigidBody>().isKinematic = true;
    auto& capsule = arm.AddComponent<engine::CapsuleCollider>();
    capsule.radius = 0.044f;
    capsule.height = 0.23f;
    capsule.center = Vec3{0.0f, -0.115f, 0.0f};
    return arm;
}

float Speed(engine::Node& node) {
    return glm::length(node.GetComponent<engine::RigidBody>()->Velocity());
}

}  // namespace

// A long soak caught this: the granny turned to look out beside the living-room bookcase while the shards of
// the pot lay on its top shelf against the wall, and her forearm swept in over them. Pinned between the arm
// and the wall, they were squeezed out sideways at 33 m/s and through the wall. These are her arm's poses,
// frame by frame, as the soak recorded them.
TEST(Squeeze, ShardsPinnedAgainstTheWallByTheGrannysArmStayOnTheShelf) {
    struct Pose {
        Vec3 position;
        Quat rotation;
    };
    const Pose poses[] = {
        {{4.66547f, 1.08234f, 3.22196f}, Quat{0.95688f, 0.01683f, -0.28256f, 0.06529f}},
        {{4.60939f, 1.05976f, 3.33024f}, Quat{0.91104f, -0.32054f, -0.25777f, 0.02854f}},
        {{4.54784f, 1.08460f, 3.42932f}, Quat{0.76939f, -0.60902f, -0.19127f, -0.02339f}},
        {{4.49449f, 1.14868f, 3.50455f}, Quat{0.55793f, -0.82159f, -0.08880f, -0.07632f}},
    };
    testing_support::SceneFixture fixture([&](engine::Scene& scene) {
        AddFloor(scene);
        AddBox(scene, "Bookcase", Vec3{4.35f, 0.5f, 3.77f}, Vec3{0.95f, 1.0f, 0.34f});
        AddBox(scene, "Wall", Vec3{4.23f, 1.25f, 3.97f}, Vec3{2.0f, 2.5f, 0.06f});
        // Their far corner touches the wall, as it did there.
        AddShards(scene, Vec3{4.45537f, 1.0152f, 3.7855f}, -2.14f);
        AddForearm(scene, poses[0].position, poses[0].rotation);
    });
    engine::Node& shards = *fixture.Find("/Shards");
    engine::Node& arm = *fixture.Find("/Forearm");
    fixture.StepSeconds(0.5f);
    const Vec3 start = shards.GetTransform().Position();

    float fastest = 0.0f;
    for (const Pose& pose : poses) {
        arm.GetTransform().SetPositionAndRotation(pose.position, pose.rotation);
        fixture.Step();
        fastest = std::max(fastest, Speed(shards));
    }
    fixture.StepSeconds(1.0f);

    EXPECT_LT(fastest, 3.0f) << "the arm flung the shards";
    const Vec3 end = shards.GetTransform().Position();
    EXPECT_LT(end.z, 3.94f) << "the shards went into the wall";
    EXPECT_LT(glm::length(end - start), 0.3f) << "the shards left the shelf";
}

// A limb driving a slab straight or slantwise against a wall it touches, at a walk and at a swing.
struct Press {
    const char* name;
    float speed;  // the limb's speed toward the wall, metres a second
    float tilt;   // the limb leans over the slab by this many degrees and comes down a little as it goes
    float rest = 0.5f;  // how long the slab lies there first (long enough, and it is asleep)
};

class SqueezePressTest : public ::testing::TestWithParam<Press> {};

TEST_P(SqueezePressTest, ASlabPressedAgainstAWallStaysOnThisSideOfIt) {
    const Press press = GetParam();
    testing_support::SceneFixture fixture([&](engine::Scene& scene) {
        AddFloor(scene);
        AddShards(scene, Vec3{0.0f, 0.015f, 0.0f});
        // The wall's face is a millimetre into the slab, as a slab that slid up against it lies.
        AddBox(scene, "Wall", Vec3{0.0f, 1.0f, 0.179f}, Vec3{2.0f, 2.0f, 0.06f});
        AddForearm(scene, Vec3{0.0f, 0.2f, -0.25f}, engine::EulerDegrees(-press.tilt, 0.0f, 0.0f));
    });
    engine::Node& shards = *fixture.Find("/Shards");
    engine::Node& arm = *fixture.Find("/Forearm");
    fixture.StepSeconds(press.rest);

    float fastest = 0.0f;
    for (int frame = 0; frame < 30; ++frame) {
        Vec3 position = arm.GetTransform().Position();
        position.z += press.speed / 60.0f;
        position.y -= 0.3f * press.speed / 60.0f;
        arm.GetTransform().SetPosition(position);
        fixture.Step();
        fastest = std::max(fastest, Speed(shards));
    }
    fixture.StepSeconds(1.0f);

    EXPECT_LT(fastest, press.speed + 1.0f) << "the slab was squeezed out";
    EXPECT_LT(shards.GetTransform().Position().z, 0.05f) << "the slab was pushed into the wall";
    EXPECT_GT(shards.GetTransform().Position().y, -0.01f);
}

INSTANTIATE_TEST_SUITE_P(
    Squeeze, SqueezePressTest,
    ::testing::Values(Press{"WalkStraight", 1.0f, 0.0f}, Press{"WalkSlant", 1.0f, 40.0f},
                      Press{"ReachStraight", 2.0f, 0.0f}, Press{"ReachSlant", 2.0f, 20.0f},
                      Press{"SwingStraight", 4.0f, 0.0f}, Press{"SwingSlant", 4.0f, 40.0f},
                      Press{"ReachAsleep", 2.0f, 0.0f, 4.0f}, Press{"SwingAsleep", 4.0f, 40.0f, 4.0f}),
    [](const auto& param) { return std::string(param.param.name); });

// Only a body held by something static is let through: a limb still pushes a slab that is free to go.
TEST(Squeeze, ALimbStillPushesASlabWithNothingBehindIt) {
    testing_support::SceneFixture fixture([&](engine::Scene& scene) {
        AddFloor(scene);
        AddShards(scene, Vec3{0.0f, 0.015f, 0.0f});
        AddForearm(scene, Vec3{0.0f, 0.12f, -0.25f}, engine::kIdentity);
    });
    engine::Node& shards = *fixture.Find("/Shards");
    engine::Node& arm = *fixture.Find("/Forearm");
    fixture.StepSeconds(0.5f);
    for (int frame = 0; frame < 30; ++frame) {
        Vec3 position = arm.GetTransform().Position();
        position.z += 1.0f / 60.0f;
        arm.GetTransform().SetPosition(position);
        fixture.Step();
    }
    EXPECT_GT(shards.GetTransform().Position().z, 0.2f) << "the limb went through a slab it should push";
}
