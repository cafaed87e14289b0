// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "tests/physics/PhysicsTestScene.h"
#include "tests/support/SceneFixture.h"

using engine::Vec3;
using namespace physics_test;

// A body on a node below another body's node keeps its own world pose: the parent's write-back after a step
// must not carry the child along, whatever order the bodies joined the world in.
TEST(NestedBodies, EachKeepsItsOwnWorldPoseWhenTheParentMoves) {
    testing_support::SceneFixture fixture([](engine::Scene& scene) {
        engine::Node& cart = scene.CreateNode("Cart");
        engine::Node& crate = scene.CreateNode("Crate", &cart);
        engine::Node& lid = scene.CreateNode("Lid", &crate);
        crate.GetTransform().SetLocalPosition(Vec3{0.0f, 2.0f, 0.0f});
        lid.GetTransform().SetLocalPosition(Vec3{0.0f, 2.0f, 0.0f});
        // Deepest first, so that the world meets the children before their parents.
        for (engine::Node* node : {&lid, &crate, &cart}) {
            node->AddComponent<engine::BoxCollider>().size = Vec3{0.5f};
            node->AddComponent<engine::RigidBody>().useGravity = false;
        }
    });
    fixture.Step();
    fixture.Find<engine::RigidBody>("/Cart")->SetVelocity(Vec3{1.0f, 0.0f, 0.0f});
    fixture.Find<engine::RigidBody>("/Cart/Crate")->SetVelocity(Vec3{0.0f, 0.0f, 1.0f});
    fixture.StepSeconds(1.0f);

    const float travelled = fixture.Find("/Cart")->GetTransform().Position().x;
    EXPECT_GT(travelled, 0.9f);
    const Vec3 crate = fixture.Find("/Cart/Crate")->GetTransform().Position();
    EXPECT_NEAR(crate.x, 0.0f, 1e-3f) << "the crate went along with the cart";
    EXPECT_NEAR(crate.z, travelled, 0.02f) << "the crate moved at its own speed";
    const Vec3 lid = fixture.Find("/Cart/Crate/Lid")->GetTransform().Position();
    EXPECT_NEAR(lid.x, 0.0f, 1e-3f);
    EXPECT_NEAR(lid.z, 0.0f, 1e-3f);
    EXPECT_NEAR(lid.y, 4.0f, 1e-3f);

    // The bodies are where their nodes are: a ray down onto the lid finds it.
    auto hit =
        fixture.GetScene().System<engine::PhysicsWorld>().Raycast(Vec3{0.0f, 10.0f, 0.0f}, -engine::kUp);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->node.Get(), fixture.Find("/Cart/Crate/Lid"));
}
