// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "engine/scene/Scene.h"
#include "tests/support/SceneFixture.h"

using engine::Quat;
using engine::Vec3;
using testing_support::SceneFixture;

namespace {
// Compares each axis on its own, so the tolerance bounds the error per component and not the
// distance between the two points.
void ExpectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}
}  // namespace

TEST(Transform, ChildFollowsItsParentsPoseAndScale) {
    SceneFixture scene;
    engine::Node& parent = scene.GetScene().CreateNode("Parent");
    engine::Node& child = scene.GetScene().CreateNode("Child", &parent);
    parent.GetTransform().SetPosition({1.0f, 0.0f, 0.0f});
    parent.GetTransform().SetEulerAngles({0.0f, 90.0f, 0.0f});
    parent.GetTransform().SetLocalScale(Vec3{2.0f});
    // The parent's scale makes this offset 2 long, its yaw turns it to (2, 0, 0), and its position
    // moves it to (3, 0, 0).
    child.GetTransform().SetLocalPosition({0.0f, 0.0f, 1.0f});
    // Yaw 90 turns forward (+z) to +x.
    ExpectNear(child.GetTransform().Position(), {3.0f, 0.0f, 0.0f});
    ExpectNear(child.GetTransform().Forward(), {1.0f, 0.0f, 0.0f});
    // The child's own scale was never set, so what it shows here is the parent's.
    ExpectNear(child.GetTransform().LossyScale(), Vec3{2.0f});

    // Moving the parent later moves the child (cached world values are refreshed).
    parent.GetTransform().SetPosition({0.0f, 5.0f, 0.0f});
    // The same turned and scaled offset, (2, 0, 0), now added to the parent's new position.
    ExpectNear(child.GetTransform().Position(), {2.0f, 5.0f, 0.0f});

    // Setting the child's world position goes through the parent's pose.
    child.GetTransform().SetPosition({0.0f, 5.0f, 4.0f});
    // The child is (0, 0, 4) away from the parent in the world. Undoing the yaw gives (-4, 0, 0),
    // and dividing by the scale of 2 gives (-2, 0, 0).
    ExpectNear(child.GetTransform().LocalPosition(), {-2.0f, 0.0f, 0.0f});
}

TEST(Transform, ReparentingKeepsTheWorldPoseWhenAsked) {
    SceneFixture scene;
    engine::Node& a = scene.GetScene().CreateNode("A");
    engine::Node& b = scene.GetScene().CreateNode("B");
    a.GetTransform().SetPosition({0.0f, 0.0f, 3.0f});
    a.GetTransform().SetEulerAngles({0.0f, 45.0f, 0.0f});
    b.GetTransform().SetPosition({1.0f, 2.0f, 3.0f});
    // With true the world position stays put, even though A is both moved and turned.
    b.SetParent(&a, true);
    ExpectNear(b.GetTransform().Position(), {1.0f, 2.0f, 3.0f});
    b.SetParent(nullptr, false);
    EXPECT_EQ(b.Parent(), nullptr);
    // Without a parent, local and world position must agree.
    ExpectNear(b.GetTransform().Position(), b.GetTransform().LocalPosition());
    EXPECT_EQ(scene.Find("/B"), &b);
}

TEST(Transform, EulerAnglesLookAtAndRotateAround) {
    SceneFixture scene;
    engine::Node& n = scene.GetScene().CreateNode("N");
    engine::Transform& t = n.GetTransform();
    t.LookAt({0.0f, 0.0f, -5.0f});
    ExpectNear(t.Forward(), {0.0f, 0.0f, -1.0f});
    ExpectNear(t.EulerAngles(), {0.0f, 180.0f, 0.0f}, 1e-3f);
    t.SetPosition({1.0f, 0.0f, 0.0f});
    t.SetRotation(engine::kIdentity);
    // A quarter turn about up takes +x to -z, the same sense of rotation that takes +z to +x.
    t.RotateAround({0.0f, 0.0f, 0.0f}, engine::kUp, 90.0f);
    ExpectNear(t.Position(), {0.0f, 0.0f, -1.0f});
    // Starts again from no rotation, so the two turns below must add up to 60; a Rotate that
    // replaced the rotation would leave 30.
    t.SetEulerAngles({0.0f, 0.0f, 0.0f});
    t.Rotate({0.0f, 30.0f, 0.0f});
    t.Rotate({0.0f, 30.0f, 0.0f});
    EXPECT_NEAR(t.EulerAngles().y, 60.0f, 1e-3f);
}
