// SPDX-License-Identifier: MIT
// The distance from a point to a collider's shape, worked out from its node's pose without the physics world:
// on turned and scaled nodes it measures in the world's units, it is negative inside, and the way out it
// gives leads out of the shape. For spheres and capsules it agrees with the world's own overlap query.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/ShapeDistance.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Node.h"
#include "tests/support/SceneFixture.h"

using engine::Vec3;

namespace {

void Build(engine::Scene& scene) {
    engine::Node& box = scene.CreateNode("Box");
    box.GetTransform().SetPosition({0.0f, 1.0f, 0.0f});
    box.GetTransform().SetRotation(engine::EulerDegrees(20.0f, 30.0f, 10.0f));
    box.GetTransform().SetLocalScale(Vec3{1.5f});
    auto& b = box.AddComponent<engine::BoxCollider>();
    b.size = {0.4f, 0.2f, 0.6f};
    b.center = {0.1f, 0.0f, 0.0f};

    engine::Node& sphere = scene.CreateNode("Sphere");
    sphere.GetTransform().SetPosition({3.0f, 1.0f, 0.0f});
    sphere.GetTransform().SetLocalScale(Vec3{2.0f});
    auto& s = sphere.AddComponent<engine::SphereCollider>();
    s.radius = 0.2f;
    s.center = {0.0f, 0.1f, 0.0f};

    engine::Node& capsule = scene.CreateNode("Capsule");
    capsule.GetTransform().SetPosition({-3.0f, 1.0f, 0.0f});
    capsule.GetTransform().SetRotation(engine::EulerDegrees(0.0f, 45.0f, 30.0f));
    auto& c = capsule.AddComponent<engine::CapsuleCollider>();
    c.radius = 0.1f;
    c.height = 0.8f;
    c.direction = engine::CapsuleCollider::Axis::Z;
}

}  // namespace

// The turned box, scaled 1.5: its half-size is 0.3 x 0.15 x 0.45 world units round its centre.
TEST(ShapeDistance, MeasuresATurnedScaledBoxInWorldUnits) {
    testing_support::SceneFixture fixture(Build);
    const engine::Collider& box = *fixture.Find<engine::Collider>("/Box");
    const engine::Transform& t = fixture.Find("/Box")->GetTransform();
    const Vec3 centre = t.TransformPoint({0.1f, 0.0f, 0.0f});
    const Vec3 x = t.TransformDirection({1.0f, 0.0f, 0.0f});
    const Vec3 y = t.TransformDirection({0.0f, 1.0f, 0.0f});
    const Vec3 z = t.TransformDirection({0.0f, 0.0f, 1.0f});
    struct Case {
        const char* name;
        Vec3 at;
        float distance;
        Vec3 outward;
    };
    const Case cases[] = {
        {"off the +x face", centre + x * 0.4f, 0.1f, x},
        {"off the -z face", centre - z * 0.6f, 0.15f, -z},
        {"off an edge", centre + y * 0.25f + z * 0.55f, std::sqrt(0.1f * 0.1f + 0.1f * 0.1f),
         glm::normalize(y + z)},
        {"off a corner", centre - x * 0.4f - y * 0.25f + z * 0.55f, std::sqrt(0.03f),
         glm::normalize(-x - y + z)},
        {"just inside the top", centre + y * 0.1f, -0.05f, y},
        {"at the middle, nearest the top", centre, -0.15f, y},
        {"inside, nearest the -x face", centre - x * 0.25f, -0.05f, -x},
    };
    for (const Case& c : cases) {
        const auto d = engine::DistanceToShape(box, c.at);
        ASSERT_TRUE(d) << c.name;
        EXPECT_NEAR(d->distance, c.distance, 1e-4f) << c.name;
        EXPECT_NEAR(glm::dot(d->outward, c.outward), 1.0f, 1e-4f) << c.name;
    }
}

TEST(ShapeDistance, SpheresAndCapsulesAgreeWithTheWorldsOverlapQueryAndEveryWayOutLeadsOut) {
    testing_support::SceneFixture fixture(Build);
    engine::PhysicsWorld& world = engine::Physics::World(fixture.GetScene());
    for (const char* name : {"/Box", "/Sphere", "/Capsule"}) {
        const engine::Collider& collider = *fixture.Find<engine::Collider>(name);
        const Vec3 origin = fixture.Find(name)->GetTransform().Position();
        const bool exact = std::string(name) != "/Box";  // the world's box query also finds boxes near it
        int inside = 0;
        int outside = 0;
        // A grid of points round the shape, 7 cm apart, from inside it to well clear of it.
        for (int i = -7; i <= 7; ++i) {
            for (int j = -7; j <= 7; ++j) {
                for (int k = -7; k <= 7; ++k) {
                    const Vec3 at = origin + Vec3{i, j, k} * 0.07f;
                    const auto d = engine::DistanceToShape(collider, at);
                    ASSERT_TRUE(d) << name;
                    std::vector<engine::Collider*> found;
                    auto meets = [&](float radius) {
                        world.OverlapSphere(at, radius, found);
                        return std::find(found.begin(), found.end(), &collider) != found.end();
                    };
                    const std::string where = std::string(name) + " at " + std::to_string(at.x) + ", " +
                                              std::to_string(at.y) + ", " + std::to_string(at.z);
                    if (d->distance > 0.01f) {
                        ++outside;
                        if (exact) {
                            EXPECT_FALSE(meets(d->distance - 0.01f))
                                << where << ": nearer than " << d->distance;
                        }
                        EXPECT_TRUE(meets(d->distance + 0.01f)) << where << ": farther than " << d->distance;
                    } else if (d->distance < -0.01f) {
                        ++inside;
                        EXPECT_TRUE(meets(0.002f)) << where << ": not inside";
                    }
                    EXPECT_NEAR(glm::length(d->outward), 1.0f, 1e-4f) << where;
                    if (d->distance < 0.0f) {
                        // Out along the way out by its depth and a centimetre, it stands a centimetre clear.
                        const auto out =
                            engine::DistanceToShape(collider, at + d->outward * (0.01f - d->distance));
                        EXPECT_NEAR(out->distance, 0.01f, 1e-3f) << where;
                    }
                }
            }
        }
        EXPECT_GT(inside, 10) << name;
        EXPECT_GT(outside, 100) << name;
    }
}
