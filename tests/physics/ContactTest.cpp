// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "tests/physics/PhysicsTestScene.h"
#include "tests/support/SceneFixture.h"

using engine::Vec3;
using namespace physics_test;

namespace {

// A 1 m box whose base starts 2 m above the floor.
struct DropScene {
    float bounciness = 0.0f;

    void operator()(engine::Scene& scene) const {
        engine::Node& floor = AddFloor(scene);
        floor.GetComponent<engine::BoxCollider>()->bounciness = bounciness;
        floor.AddComponent<ContactLog>();
        engine::Node& box = AddBox(scene, "Box", Vec3{0.0f, 2.5f, 0.0f}, Vec3{1.0f}, 1.0f);
        box.GetComponent<engine::BoxCollider>()->bounciness = bounciness;
        box.AddComponent<ContactLog>();
    }
};

}  // namespace

TEST(Contacts, ABoxDroppedTwoMetresBeginsOneContactWithBothSides) {
    testing_support::SceneFixture fixture(DropScene{0.0f});
    fixture.StepSeconds(3.0f);

    const auto& boxContacts = fixture.Find<ContactLog>("/Box")->contacts;
    const auto& floorContacts = fixture.Find<ContactLog>("/Floor")->contacts;
    ASSERT_EQ(boxContacts.size(), 1u);
    ASSERT_EQ(floorContacts.size(), 1u);

    const engine::Contact& onBox = boxContacts.front();
    EXPECT_EQ(onBox.otherNode.Get(), fixture.Find("/Floor"));
    EXPECT_EQ(onBox.otherTag, "Floor");
    EXPECT_EQ(onBox.otherCollider.Get(), fixture.Find<engine::BoxCollider>("/Floor"));
    EXPECT_EQ(onBox.collider.Get(), fixture.Find<engine::BoxCollider>("/Box"));
    EXPECT_GT(onBox.normal.y, 0.9f) << "the normal points from the floor toward the box";
    EXPECT_NEAR(onBox.point.y, 0.0f, 0.08f);
    // Falling 2 m: sqrt(2 g h) = 6.26 m/s at the floor.
    EXPECT_NEAR(onBox.relativeSpeed, 6.26f, 0.4f);
    EXPECT_FALSE(onBox.isTrigger);

    const engine::Contact& onFloor = floorContacts.front();
    EXPECT_EQ(onFloor.otherNode.Get(), fixture.Find("/Box"));
    EXPECT_EQ(onFloor.otherTag, "Box");
    EXPECT_LT(onFloor.normal.y, -0.9f);
    // The box came to rest on the floor.
    EXPECT_NEAR(fixture.Find("/Box")->GetTransform().Position().y, 0.5f, 0.02f);
}

TEST(Contacts, ABounceThatSeparatesBeginsANewContact) {
    testing_support::SceneFixture fixture(DropScene{0.7f});
    auto& contacts = fixture.Find<ContactLog>("/Box")->contacts;
    engine::Node& box = *fixture.Find("/Box");

    // Between the first and the second contact the box must really have left the floor.
    float highestBetween = 0.0f;
    while (contacts.size() < 2 && engine::Time::Now() < 4.0f) {
        fixture.Step();
        if (contacts.size() == 1)
            highestBetween = std::max(highestBetween, box.GetTransform().Position().y - 0.5f);
    }
    ASSERT_GE(contacts.size(), 2u);
    EXPECT_GT(highestBetween, 0.2f);
    EXPECT_LT(contacts[1].relativeSpeed, contacts[0].relativeSpeed);
    for (const auto& contact : contacts) EXPECT_EQ(contact.otherTag, "Floor");
}

TEST(Contacts, ATriggerReportsTheBodyEnteringItOnce) {
    testing_support::SceneFixture fixture([](engine::Scene& scene) {
        AddFloor(scene);
        engine::Node& zone = AddBox(scene, "Zone", Vec3{0.0f, 1.0f, 0.0f}, Vec3{2.0f});
        zone.GetComponent<engine::BoxCollider>()->isTrigger = true;
        zone.AddComponent<ContactLog>();
        AddBox(scene, "Ball", Vec3{0.0f, 4.0f, 0.0f}, Vec3{0.4f}, 1.0f).AddComponent<ContactLog>();
    });
    fixture.StepSeconds(2.0f);

    const auto& zone = fixture.Find<ContactLog>("/Zone")->contacts;
    ASSERT_EQ(zone.size(), 1u);
    EXPECT_TRUE(zone.front().isTrigger);
    EXPECT_EQ(zone.front().otherNode.Get(), fixture.Find("/Ball"));
    // The trigger stopped nothing: the ball fell through it to the floor.
    EXPECT_NEAR(fixture.Find("/Ball")->GetTransform().Position().y, 0.2f, 0.02f);
    const auto& ball = fixture.Find<ContactLog>("/Ball")->contacts;
    ASSERT_EQ(ball.size(), 2u);
    EXPECT_TRUE(ball[0].isTrigger);
    EXPECT_EQ(ball[1].otherTag, "Floor");
}

TEST(Contacts, AColliderBelowABodyReportsToItsNodeAndTheBodysNode) {
    testing_support::SceneFixture fixture([](engine::Scene& scene) {
        AddFloor(scene).AddComponent<ContactLog>();
        engine::Node& body = scene.CreateNode("Chandelier");
        body.GetTransform().SetPosition(Vec3{0.0f, 1.0f, 0.0f});
        body.AddComponent<engine::RigidBody>();
        body.AddComponent<ContactLog>();
        AddBox(scene, "Arm", Vec3{0.0f, 1.0f, 0.0f}, Vec3{1.0f, 0.2f, 0.2f}, 0.0f, Vec3{0.0f}, &body)
            .AddComponent<ContactLog>();
    });
    fixture.StepSeconds(1.5f);

    const auto& onBody = fixture.Find<ContactLog>("/Chandelier")->contacts;
    const auto& onArm = fixture.Find<ContactLog>("/Chandelier/Arm")->contacts;
    ASSERT_EQ(onBody.size(), 1u);
    ASSERT_EQ(onArm.size(), 1u);
    EXPECT_EQ(onArm.front().collider.Get(), fixture.Find<engine::BoxCollider>("/Chandelier/Arm"));
    EXPECT_EQ(onBody.front().otherTag, "Floor");
    // The floor learns which object hit it: the body's node, not the child's.
    const auto& onFloor = fixture.Find<ContactLog>("/Floor")->contacts;
    ASSERT_EQ(onFloor.size(), 1u);
    EXPECT_EQ(onFloor.front().otherNode.Get(), fixture.Find("/Chandelier"));
    EXPECT_EQ(onFloor.front().otherCollider.Get(), fixture.Find<engine::BoxCollider>("/Chandelier/Arm"));
}

TEST(Contacts, AWorldAsleepKeepsItsContactsAndBeginsNewOnes) {
    constexpr float kEdge = 0.3f;
    testing_support::SceneFixture fixture([](engine::Scene& scene) {
        AddFloor(scene).AddComponent<ContactLog>();
        AddBox(scene, "Box", Vec3{0.0f, kEdge * 0.5f, 0.0f}, Vec3{kEdge}, 1.0f).AddComponent<ContactLog>();
    });
    engine::RigidBody& box = *fixture.Find<engine::RigidBody>("/Box");
    for (int i = 0; i < 240 && !box.IsSleeping(); ++i) fixture.Step();
    ASSERT_TRUE(box.IsSleeping());
    // Nothing moves, nothing begins: the box still lies on the floor it touched once.
    fixture.StepSeconds(1.0f);
    const auto& onBox = fixture.Find<ContactLog>("/Box")->contacts;
    const auto& onFloor = fixture.Find<ContactLog>("/Floor")->contacts;
    ASSERT_EQ(onBox.size(), 1u);
    ASSERT_EQ(onFloor.size(), 1u);

    // A box dropped onto the sleeping one: a contact between the two, and none again with the floor.
    AddBox(fixture.GetScene(), "Dropped", Vec3{0.0f, kEdge * 2.5f, 0.0f}, Vec3{kEdge}, 1.0f);
    fixture.StepSeconds(1.0f);
    ASSERT_EQ(onBox.size(), 2u);
    EXPECT_EQ(onBox[1].otherTag, "Dropped");
    EXPECT_EQ(onFloor.size(), 1u);

    // Once all sleeps again, a box taken away and another put in its place begins afresh with the floor.
    engine::RigidBody& dropped = *fixture.Find<engine::RigidBody>("/Dropped");
    for (int i = 0; i < 240 && !(box.IsSleeping() && dropped.IsSleeping()); ++i) fixture.Step();
    ASSERT_TRUE(box.IsSleeping() && dropped.IsSleeping());
    fixture.Find("/Dropped")->Destroy();
    fixture.Find("/Box")->Destroy();
    fixture.Step();
    AddBox(fixture.GetScene(), "Again", Vec3{1.0f, kEdge * 0.5f, 0.0f}, Vec3{kEdge}, 1.0f);
    fixture.StepSeconds(0.5f);
    ASSERT_EQ(onFloor.size(), 2u);
    EXPECT_EQ(onFloor[1].otherTag, "Again");
}

TEST(Contacts, ABodyLiftedAwayAndPutBackBeginsAgain) {
    // A weightless box lying on a shelf has nothing else near it: when code lifts it away, the pair's going
    // is the only sign that the two stopped touching.
    testing_support::SceneFixture fixture([](engine::Scene& scene) {
        AddBox(scene, "Shelf", Vec3{0.0f, 1.0f, 0.0f}, Vec3{1.0f, 0.2f, 1.0f});
        engine::Node& box = AddBox(scene, "Box", Vec3{0.0f, 1.25f, 0.0f}, Vec3{0.3f}, 1.0f);
        box.GetComponent<engine::RigidBody>()->useGravity = false;
        box.AddComponent<ContactLog>();
    });
    engine::Transform& box = fixture.Find("/Box")->GetTransform();
    const auto& contacts = fixture.Find<ContactLog>("/Box")->contacts;
    fixture.StepSeconds(0.1f);
    ASSERT_EQ(contacts.size(), 1u);
    box.SetPosition(Vec3{0.0f, 3.0f, 0.0f});
    fixture.StepSeconds(0.1f);
    box.SetPosition(Vec3{0.0f, 1.25f, 0.0f});
    fixture.StepSeconds(0.1f);
    ASSERT_EQ(contacts.size(), 2u);
    EXPECT_EQ(contacts[1].otherTag, "Shelf");
}

// Contacts that begin in the same step reach the game in the order the colliders were made, wherever the
// allocator put them: two runs of the same input must call the same handlers in the same order, and
// addresses change from run to run. The boxes' colliders are handed memory at falling addresses (the
// allocator gives back the block freed last first), so an order by address would be the reverse one.
TEST(Contacts, ContactsBeginningInOneStepComeInTheOrderTheCollidersWereMade) {
    constexpr int kBoxes = 6;
    std::vector<const engine::BoxCollider*> made;
    testing_support::SceneFixture fixture([&made](engine::Scene& scene) {
        AddFloor(scene).AddComponent<ContactLog>();
        std::vector<void*> blocks;
        for (int i = 0; i < kBoxes; ++i) blocks.push_back(::operator new(sizeof(engine::BoxCollider)));
        std::sort(blocks.begin(), blocks.end());
        for (void* block : blocks) ::operator delete(block);
        for (int i = 0; i < kBoxes; ++i) {
            engine::Node& box =
                AddBox(scene, "Box" + std::to_string(i),
                       Vec3{-5.0f + 2.0f * static_cast<float>(i), 1.5f, 0.0f}, Vec3{1.0f}, 1.0f);
            made.push_back(box.GetComponent<engine::BoxCollider>());
        }
    });
    ASSERT_EQ(made.size(), static_cast<std::size_t>(kBoxes));
    if (std::is_sorted(made.begin(), made.end(), std::less<>()))
        GTEST_SKIP() << "the allocator put the colliders in the order they were made; this run shows nothing";
    fixture.StepSeconds(2.0f);

    const auto& onFloor = fixture.Find<ContactLog>("/Floor")->contacts;
    ASSERT_EQ(onFloor.size(), static_cast<std::size_t>(kBoxes)) << "every box lands once, all in one step";
    for (int i = 0; i < kBoxes; ++i)
        EXPECT_EQ(onFloor[static_cast<std::size_t>(i)].otherCollider.Get(), made[static_cast<std::size_t>(i)])
            << "contact " << i;
}
