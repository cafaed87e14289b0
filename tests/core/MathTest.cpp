// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "engine/core/Math.h"

using engine::Vec3;

// Different angle triples can describe the same rotation, so {350, 200, 5} may come back as other
// numbers. The rotations are compared, not the angles.
TEST(Math, EulerAnglesRoundTrip) {
    const Vec3 cases[] = {{0, 0, 0}, {0, 90, 0}, {30, 45, 10}, {350, 200, 5}, {10, 0, 300}, {80, 120, 0}};
    for (const Vec3& degrees : cases) {
        const Vec3 back = engine::ToEulerDegrees(engine::EulerDegrees(degrees));
        const engine::Quat a = engine::EulerDegrees(degrees);
        const engine::Quat b = engine::EulerDegrees(back);
        EXPECT_LT(engine::AngleBetween(a, b), 0.01f) << degrees.x << " " << degrees.y << " " << degrees.z;
    }
    EXPECT_NEAR(engine::ToEulerDegrees(engine::EulerDegrees(0, 90, 0)).y, 90.0f, 1e-3f);
}

TEST(Math, LookRotationFacesItsDirection) {
    // The last two directions lie along the y axis or almost so, where a cross product with a y-up
    // vector vanishes or nearly does.
    const Vec3 directions[] = {{1, 0, 0}, {0, 0, -1}, {1, 1, 1}, {0, 1, 0}, {0, -1, 0.001f}};
    for (const Vec3& d : directions) {
        const Vec3 forward = engine::LookRotation(d) * engine::kForward;
        EXPECT_NEAR(glm::dot(forward, glm::normalize(d)), 1.0f, 1e-4f);
    }
    // A zero vector has no direction to face, and the answer is no rotation.
    EXPECT_EQ(engine::LookRotation(Vec3{0.0f}), engine::kIdentity);
}

TEST(Math, AnglesAndSteps) {
    EXPECT_NEAR(engine::AngleBetween(Vec3{1, 0, 0}, Vec3{0, 0, 1}), 90.0f, 1e-4f);
    EXPECT_NEAR(engine::SignedAngle(engine::kForward, engine::kRight, engine::kUp), 90.0f, 1e-4f);
    // The target is 5 away, so a step of 10 stops on it without overshooting, while a step of 1
    // covers a length of 1.
    EXPECT_EQ(engine::MoveTowards(Vec3{0.0f}, Vec3{3, 4, 0}, 10.0f), Vec3(3, 4, 0));
    EXPECT_NEAR(glm::length(engine::MoveTowards(Vec3{0.0f}, Vec3{3, 4, 0}, 1.0f)), 1.0f, 1e-5f);
    EXPECT_EQ(engine::SafeNormalize(Vec3{0.0f}), Vec3{0.0f});
}
