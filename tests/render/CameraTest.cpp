// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "tests/support/SceneFixture.h"

using engine::Vec2;
using engine::Vec3;

namespace {
// A camera 1.5 above the floor, turned and tilted so that no axis lines up with the world's.
struct CameraCase {
    // Position in world units, euler in degrees, fieldOfView as the full vertical angle in
    // degrees, and screen in pixels from the bottom left corner.
    Vec3 position;
    Vec3 euler;
    float fieldOfView;
    Vec2 screen;
};

class CameraFixture : public ::testing::Test {
protected:
    testing_support::SceneFixture scene{[](engine::Scene& s) {
        engine::Node& node = s.CreateNode("Eye");
        // The tag is what makes Camera::Main() prefer this camera over an untagged one.
        node.SetTag("MainCamera");
        node.AddComponent<engine::Camera>();
    }};
    engine::Camera& Eye() { return *scene.Find<engine::Camera>("/Eye"); }
};
// Adds the parameter to the same one-camera scene, so the TEST_P and TEST_F tests below share one
// setup.
class CameraViews : public CameraFixture, public ::testing::WithParamInterface<CameraCase> {};
}  // namespace

TEST_P(CameraViews, ScreenPointToRayAndWorldToScreenPointAgree) {
    const CameraCase& c = GetParam();
    engine::Camera& camera = Eye();
    camera.GetTransform().SetPosition(c.position);
    camera.GetTransform().SetRotation(engine::EulerDegrees(c.euler));
    camera.fieldOfView = c.fieldOfView;
    ASSERT_EQ(engine::Camera::Main(), &camera);

    // A round trip: the pixel becomes a ray, and points along that ray must project back to the
    // pixel they came from.
    const engine::Ray ray = camera.ScreenPointToRay(c.screen);
    EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
    // Near, middle and far: the pixel must stay the same along the whole ray, while the depth
    // grows.
    for (float distance : {0.5f, 3.0f, 25.0f}) {
        const Vec3 world = ray.GetPoint(distance);
        const Vec3 screen = camera.WorldToScreenPoint(world);
        EXPECT_NEAR(screen.x, c.screen.x, 0.02f) << "at distance " << distance;
        EXPECT_NEAR(screen.y, c.screen.y, 0.02f) << "at distance " << distance;
        // Depth is the distance in front of the camera along its forward axis.
        const float expectedDepth = glm::dot(world - c.position, camera.GetTransform().Forward());
        // Depth is measured along the forward axis, so off the centre of the view it is less than
        // the distance along the ray. The tolerance grows with distance, from 0.0005 at 0.5 to
        // 0.025 at 25.
        EXPECT_NEAR(screen.z, expectedDepth, 1e-3f * distance);
        EXPECT_GT(screen.z, 0.0f);
    }
}

// A level view, two turned ones with pixels far from the centre, one of them rolled as well, and
// one pitched to 89 degrees, almost straight along the vertical. The generator names them View0 to
// View3 after their index.
INSTANTIATE_TEST_SUITE_P(Views, CameraViews,
                         ::testing::Values(CameraCase{{0.0f, 1.5f, 0.0f}, {0.0f, 0.0f, 0.0f}, 60.0f, {640.0f, 360.0f}},
                                           CameraCase{{2.0f, 1.5f, -3.0f}, {20.0f, 35.0f, 0.0f}, 60.0f, {10.0f, 700.0f}},
                                           CameraCase{{-1.0f, 0.3f, 4.0f}, {-15.0f, 200.0f, 5.0f}, 40.0f, {1270.0f, 5.0f}},
                                           CameraCase{{0.0f, 2.0f, 0.0f}, {89.0f, 0.0f, 0.0f}, 90.0f, {300.0f, 200.0f}}),
                         [](const ::testing::TestParamInfo<CameraCase>& view) { return "View" + std::to_string(view.index); });

TEST_F(CameraFixture, ScreenOriginIsBottomLeftAndPointsBehindHaveNegativeDepth) {
    engine::Camera& camera = Eye();
    // At the origin and unrotated, the camera's right, up and forward are the world's +x, +y and
    // +z, so the expected results can be read off the points.
    camera.GetTransform().SetPosition({0.0f, 0.0f, 0.0f});
    const Vec2 size = engine::Input::Current().ScreenSize();
    // Straight ahead is the screen's centre; up and right of the view are up and right on the screen.
    const Vec3 centre = camera.WorldToScreenPoint({0.0f, 0.0f, 5.0f});
    EXPECT_NEAR(centre.x, size.x * 0.5f, 1e-3f);
    EXPECT_NEAR(centre.y, size.y * 0.5f, 1e-3f);
    EXPECT_NEAR(centre.z, 5.0f, 1e-4f);
    const Vec3 upRight = camera.WorldToScreenPoint({1.0f, 1.0f, 5.0f});
    EXPECT_GT(upRight.x, centre.x);
    EXPECT_GT(upRight.y, centre.y);
    // Only the sign of the depth is checked for a point behind the camera, not its x and y.
    EXPECT_LT(camera.WorldToScreenPoint({0.0f, 0.0f, -2.0f}).z, 0.0f);
    // The top edge of the view at the vertical field of view.
    const float top = std::tan(0.5f * camera.fieldOfView * engine::kDeg2Rad) * 5.0f;
    // The field of view spans the whole height, so half of it reaches the top edge. At 60 degrees
    // and a depth of 5 that is tan(30°) * 5, about 2.89.
    EXPECT_NEAR(camera.WorldToScreenPoint({0.0f, top, 5.0f}).y, size.y, 0.05f);
}

TEST_F(CameraFixture, MainPrefersTheTaggedCameraAndFallsBackToAnyLiveOne) {
    engine::Node& other = scene.GetScene().CreateNode("Other");
    engine::Camera& untagged = other.AddComponent<engine::Camera>();
    EXPECT_EQ(engine::Camera::Main(), &Eye());
    // Two ways for a camera to drop out: here its whole node is inactive, below only the component
    // is disabled. Main() must pass over both, and gives null once none is left.
    Eye().GetNode().SetActive(false);
    EXPECT_EQ(engine::Camera::Main(), &untagged);
    untagged.SetEnabled(false);
    EXPECT_EQ(engine::Camera::Main(), nullptr);
}
