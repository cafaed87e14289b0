// SPDX-License-Identifier: MIT
// Ray casts against boxes, which take a direct path through the physics world's ray query: where a ray meets a
// turned box, which way the surface faces, and that a ray from inside a box passes out of it.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "tests/support/SceneFixture.h"

using engine::Vec3;

namespace {

engine::Node& AddBox(engine::Scene& scene, const std::string& name, Vec3 position, Vec3 size, float yawDegrees) {
    engine::Node& node = scene.CreateNode(name);
    node.GetTransform().SetPosition(position);
    node.GetTransform().SetEulerAngles(Vec3{0.0f, yawDegrees, 0.0f});
    node.AddComponent<engine::BoxCollider>().size = size;
    return node;
}

// A 1 m cube turned 45 degrees about y at z = 4, a wall behind it at z = 8, and a crate body at x = 3.
void BuildBoxes(engine::Scene& scene) {
    AddBox(scene, "Turned", {0.0f, 0.0f, 4.0f}, Vec3{1.0f}, 45.0f);
    AddBox(scene, "Wall", {0.0f, 0.0f, 8.0f}, Vec3{20.0f, 4.0f, 1.0f}, 0.0f);
    AddBox(scene, "Crate", {3.0f, 0.0f, 4.0f}, Vec3{1.0f}, 30.0f).AddComponent<engine::RigidBody>().isKinematic = true;
}

struct BoxRay {
    const char* what;
    Vec3 origin;
    Vec3 direction;
    const char* hit;   // node hit, null for none
    float distance;    // to the hit
    Vec3 normal;       // of the surface hit
};

}  // namespace

class RayBox : public testing::TestWithParam<BoxRay> {};

TEST_P(RayBox, MeetsTheSurfaceWhereItIs) {
    const BoxRay& c = GetParam();
    testing_support::SceneFixture fixture(BuildBoxes);
    const auto hit = engine::Physics::Raycast(fixture.GetScene(), c.origin, c.direction, 20.0f);
    if (!c.hit) {
        EXPECT_FALSE(hit) << c.what;
        return;
    }
    ASSERT_TRUE(hit) << c.what;
    EXPECT_EQ(hit->node->Name(), c.hit) << c.what;
    EXPECT_NEAR(hit->distance, c.distance, 1e-4f) << c.what;
    EXPECT_NEAR(glm::distance(hit->normal, c.normal), 0.0f, 1e-4f) << c.what;
    EXPECT_NEAR(glm::distance(hit->point, c.origin + engine::SafeNormalize(c.direction) * c.distance), 0.0f, 1e-4f)
        << c.what;
}

const float kHalfDiagonal = std::sqrt(0.5f);  // a turned unit cube's corner, from its centre
const float kInvSqrt2 = std::sqrt(0.5f);

INSTANTIATE_TEST_SUITE_P(
    Boxes, RayBox,
    testing::Values(
        BoxRay{"a slanted face of the turned cube, beside its corner", {0.1f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f},
               "Turned", 4.0f - kHalfDiagonal + 0.1f, {kInvSqrt2, 0.0f, -kInvSqrt2}},
        BoxRay{"a face of the turned cube, square on", {-4.0f, 0.0f, 0.2f}, {1.0f, 0.0f, 1.0f}, "Turned",
               7.8f * kInvSqrt2 - 0.5f, {-kInvSqrt2, 0.0f, -kInvSqrt2}},
        BoxRay{"from inside the cube, out to the wall", {0.0f, 0.0f, 4.0f}, {0.0f, 0.0f, 1.0f}, "Wall", 3.5f,
               {0.0f, 0.0f, -1.0f}},
        BoxRay{"past the cube's corner by a centimetre", {kHalfDiagonal + 0.01f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f},
               "Wall", 7.5f, {0.0f, 0.0f, -1.0f}},
        BoxRay{"the wall's back face, from behind", {0.0f, 0.0f, 12.0f}, {0.0f, 0.0f, -1.0f}, "Wall", 3.5f,
               {0.0f, 0.0f, 1.0f}},
        BoxRay{"above everything", {0.0f, 3.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, nullptr, 0.0f, {}}));

TEST(RayBox, EveryBoxAlongTheRayIsListedNearestFirst) {
    testing_support::SceneFixture fixture(BuildBoxes);
    std::vector<engine::RaycastHit> hits;
    auto& world = engine::Physics::World(fixture.GetScene());
    ASSERT_EQ(world.RaycastAll(Vec3{0.0f}, Vec3{0.0f, 0.0f, 1.0f}, 20.0f, hits), 2);
    EXPECT_EQ(hits[0].node->Name(), "Turned");
    EXPECT_EQ(hits[1].node->Name(), "Wall");
    EXPECT_NEAR(hits[1].distance, 7.5f, 1e-4f);
}
