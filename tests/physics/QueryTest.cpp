// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/scene/Layers.h"
#include "tests/physics/PhysicsTestScene.h"
#include "tests/support/SceneFixture.h"

using engine::Layers;
using engine::QueryTriggers;
using engine::Vec3;
using namespace physics_test;

namespace {

// Checks ray and sphere queries against small scenes whose answers can be worked out by hand. Each
// test builds its own fixture and queries it without stepping, so shapes are measured where they
// were placed. The ray tests share one layout and vary the mask, trigger rule, start and length,
// while the sphere test lays out a floor, a trigger and a small box. Layer 8 is kept apart from
// the default layer, so a mask of one layer can be seen both to admit and to exclude.
constexpr int kFurniture = 8;

// Along +z from the origin: a trigger at z 2, a box on the ray-ignoring layer at z 3, a wall at z 5 and, in the
// lane x = 3, a crate body whose collider sits on a child node. A shelf on the furniture layer stands at x = -3.
void BuildLanes(engine::Scene& scene) {
    // A unit box has its near face half a unit before its centre, so a ray from z 0 meets this one
    // at 1.5, Ghost at 2.5 and the wall at 4.5.
    engine::Node& zone = AddBox(scene, "Zone", Vec3{0.0f, 0.0f, 2.0f}, Vec3{1.0f});
    zone.GetComponent<engine::BoxCollider>()->isTrigger = true;
    AddBox(scene, "Ghost", Vec3{0.0f, 0.0f, 3.0f}, Vec3{1.0f}).SetLayer(Layers::kIgnoreRaycast);
    engine::Node& room = scene.CreateNode("Room");
    // Twenty units wide, the wall spans x -10 to 10 and so also closes the side lanes at x = 3 and
    // x = -3.
    AddBox(scene, "Wall", Vec3{0.0f, 0.0f, 5.0f}, Vec3{20.0f, 4.0f, 1.0f}, 0.0f, Vec3{0.0f}, &room);

    engine::Node& crate = scene.CreateNode("Crate");
    crate.GetTransform().SetPosition(Vec3{3.0f, 0.0f, 2.0f});
    auto& body = crate.AddComponent<engine::RigidBody>();
    body.isKinematic = true;
    // No mass is passed, so Hull gets a collider but no body of its own and counts as part of
    // Crate's body.
    AddBox(scene, "Hull", Vec3{3.0f, 0.0f, 2.0f}, Vec3{1.0f}, 0.0f, Vec3{0.0f}, &crate);

    AddBox(scene, "Shelf", Vec3{-3.0f, 0.0f, 2.0f}, Vec3{1.0f}).SetLayer(kFurniture);
}

// One ray and its expected answer. hitNode and hitCollider differ when the collider sits below a
// body: the hit names the body's node, the collider keeps its own. With a null hitNode the test
// reads neither hitCollider nor distance.
struct RayCase {
    const char* what;
    Vec3 origin;
    float maxDistance;
    engine::LayerMask mask;
    QueryTriggers triggers;
    const char* hitNode;  // null: no hit
    const char* hitCollider;
    float distance;
};

}  // namespace

class Raycasts : public testing::TestWithParam<RayCase> {};

TEST_P(Raycasts, HonourDistanceMaskTriggersAndTheBodyRule) {
    const RayCase& c = GetParam();
    testing_support::SceneFixture fixture(BuildLanes);
    // The direction has length 2, yet distances must come out in world units: if the length scaled
    // them, a limit of 4.4 would reach z 8.8 and hit the wall.
    auto hit = engine::Physics::Raycast(fixture.GetScene(), c.origin, Vec3{0.0f, 0.0f, 2.0f}, c.maxDistance, c.mask,
                                        c.triggers);
    if (!c.hitNode) {
        // The streamed message is evaluated only on failure, which is exactly when there is a hit
        // to dereference.
        EXPECT_FALSE(hit) << c.what << ": hit " << hit->node->Path();
        return;
    }
    ASSERT_TRUE(hit) << c.what;
    EXPECT_EQ(hit->node->Path(), c.hitNode) << c.what;
    EXPECT_EQ(hit->collider->GetNode().Path(), c.hitCollider) << c.what;
    EXPECT_NEAR(hit->distance, c.distance, 1e-3f) << c.what;
    EXPECT_NEAR(hit->normal.z, -1.0f, 1e-3f) << c.what;
    EXPECT_NEAR(hit->point.z, c.origin.z + c.distance, 1e-3f) << c.what;
}

// The first two limits straddle the wall's face at 4.5. To reach it, the second ray must pass Zone
// at 1.5 and Ghost at 2.5, so it also covers the default mask and the Ignore rule.
INSTANTIATE_TEST_SUITE_P(
    Physics, Raycasts,
    testing::Values(
        RayCase{"short of the wall", {}, 4.4f, Layers::kDefaultRaycastMask, QueryTriggers::Ignore, nullptr, nullptr, 0},
        RayCase{"reaches the wall", {}, 4.6f, Layers::kDefaultRaycastMask, QueryTriggers::Ignore, "/Room/Wall",
                "/Room/Wall", 4.5f},
        RayCase{"every layer sees the ignored box", {}, 10.0f, Layers::kAll, QueryTriggers::Ignore, "/Ghost", "/Ghost",
                2.5f},
        RayCase{"triggers when asked", {}, 10.0f, Layers::kDefaultRaycastMask, QueryTriggers::Collide, "/Zone", "/Zone",
                1.5f},
        RayCase{"a child collider names its body's node", {3.0f, 0.0f, 0.0f}, 10.0f, Layers::kDefaultRaycastMask,
                QueryTriggers::Ignore, "/Crate", "/Crate/Hull", 1.5f},
        RayCase{"a mask of one layer passes the others", {-3.0f, 0.0f, 0.0f}, 10.0f, Layers::Bit(Layers::kDefault),
                QueryTriggers::Ignore, "/Room/Wall", "/Room/Wall", 4.5f},
        RayCase{"a mask of one layer hits it", {-3.0f, 0.0f, 0.0f}, 10.0f, Layers::Bit(kFurniture),
                QueryTriggers::Ignore, "/Shelf", "/Shelf", 1.5f}));

TEST(Raycast, AllHitsComeNearestFirst) {
    testing_support::SceneFixture fixture(BuildLanes);
    std::vector<engine::RaycastHit> hits;
    auto& world = fixture.GetScene().System<engine::PhysicsWorld>();
    // Crate and Shelf end at x 2.5 and -2.5, clear of this ray, which leaves three hits at 1.5,
    // 2.5 and 4.5. The count is asserted because the lines below index the vector.
    ASSERT_EQ(world.RaycastAll(Vec3{0.0f}, Vec3{0.0f, 0.0f, 1.0f}, 10.0f, hits, Layers::kAll, QueryTriggers::Collide), 3);
    EXPECT_EQ(hits[0].node->Name(), "Zone");
    EXPECT_EQ(hits[1].node->Name(), "Ghost");
    EXPECT_EQ(hits[2].node->Name(), "Wall");
}

TEST(Raycast, TheGlobalSettingDecidesForTriggersByDefault) {
    testing_support::SceneFixture fixture(BuildLanes);
    const bool saved = engine::Physics::queriesHitTriggers;
    engine::Physics::queriesHitTriggers = true;
    auto seen = engine::Physics::Raycast(fixture.GetScene(), Vec3{0.0f}, Vec3{0.0f, 0.0f, 1.0f});
    engine::Physics::queriesHitTriggers = false;
    auto unseen = engine::Physics::Raycast(fixture.GetScene(), Vec3{0.0f}, Vec3{0.0f, 0.0f, 1.0f});
    // The flag is shared static state, so it is restored before the assertion, which leaves the
    // function on failure.
    engine::Physics::queriesHitTriggers = saved;
    ASSERT_TRUE(seen && unseen);
    EXPECT_EQ(seen->node->Name(), "Zone");
    EXPECT_EQ(unseen->node->Name(), "Wall");
}

TEST(OverlapSphere, FindsCollidersButNeverTriggers) {
    testing_support::SceneFixture fixture([](engine::Scene& scene) {
        AddBox(scene, "Floor", Vec3{0.0f, -0.5f, 0.0f}, Vec3{4.0f, 1.0f, 4.0f});
        engine::Node& zone = AddBox(scene, "Zone", Vec3{0.3f, 0.3f, 0.0f}, Vec3{1.0f});
        zone.GetComponent<engine::BoxCollider>()->isTrigger = true;
        AddBox(scene, "Ball", Vec3{-0.3f, 0.3f, 0.0f}, Vec3{0.2f}, 1.0f).SetLayer(kFurniture);
    });
    auto names = [&](Vec3 center, float radius, engine::LayerMask mask) {
        std::vector<std::string> found;
        for (engine::Collider* c : engine::Physics::OverlapSphere(fixture.GetScene(), center, radius, mask)) {
            found.push_back(c->GetNode().Name());
        }
        // Sorted so that the comparison does not depend on the order in which the query reports
        // colliders.
        std::sort(found.begin(), found.end());
        return found;
    };
    // The centre lies inside Zone, 0.2 above the floor and 0.2 from Ball's side, so all three
    // overlap and just the trigger is left out.
    EXPECT_EQ(names(Vec3{0.0f, 0.2f, 0.0f}, 0.5f, Layers::kAll), (std::vector<std::string>{"Ball", "Floor"}));
    EXPECT_EQ(names(Vec3{0.0f, 0.2f, 0.0f}, 0.5f, Layers::Bit(Layers::kDefault)), (std::vector<std::string>{"Floor"}));
    EXPECT_EQ(names(Vec3{0.0f, 3.0f, 0.0f}, 0.5f, Layers::kAll), (std::vector<std::string>{}));

    // The ground probe's form: a yes or no, the same rules.
    EXPECT_TRUE(engine::Physics::CheckSphere(fixture.GetScene(), Vec3{0.0f, 0.3f, 0.0f}, 0.36f));
    // This sphere's lowest point is at y 0.3 and Ball's side is 0.5 away, so it meets nothing but
    // Zone. The same sphere is queried again below with triggers included.
    EXPECT_FALSE(engine::Physics::CheckSphere(fixture.GetScene(), Vec3{0.3f, 0.6f, 0.0f}, 0.3f));
    std::vector<engine::Collider*> withTriggers;
    fixture.GetScene().System<engine::PhysicsWorld>().OverlapSphere(Vec3{0.3f, 0.6f, 0.0f}, 0.3f, withTriggers,
                                                                     Layers::kAll, QueryTriggers::Collide);
    ASSERT_EQ(withTriggers.size(), 1u);
    EXPECT_EQ(withTriggers.front()->GetNode().Name(), "Zone");
}
