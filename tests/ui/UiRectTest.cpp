// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiRect.h"
#include "tests/support/SceneFixture.h"
#include "tests/ui/UiTestScene.h"

using engine::Rect;
using engine::Vec2;
using testing_support::SceneFixture;

namespace {

void ExpectNear(Vec2 actual, Vec2 expected, float tolerance, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
}

// The same layout on screens of two sizes and two shapes. The canvas matches height (1), so one canvas unit
// is screen height / 1080 pixels and the canvas is as wide as the screen's aspect allows.
struct LayoutCase {
    Vec2 screen;
    Vec2 cornerMin;    // screen rectangle of a 200x200 square 40 units in from the lower-right corner
    Vec2 stretchMin;   // screen rectangle of a full-canvas rectangle inset 50 units on each side
    Vec2 stretchSize;
    Vec2 topMin;       // screen rectangle of a 400x80 bar hanging 20 units below the top centre
    float scale;       // screen pixels per canvas unit
};

class UiRectLayout : public testing::TestWithParam<LayoutCase> {};

TEST_P(UiRectLayout, AnchorsAndPivotPlaceRectanglesOnEveryScreen) {
    const LayoutCase c = GetParam();
    ui_test::SetScreen(c.screen);
    engine::UiRect* corner = nullptr;
    engine::UiRect* stretch = nullptr;
    engine::UiRect* top = nullptr;
    SceneFixture scene([&](engine::Scene& s) {
        engine::Canvas& canvas = ui_test::MakeCanvas(s, "Canvas", 1.0f);
        corner = &ui_test::MakeRect(s, canvas.GetNode(), "Corner", {1.0f, 0.0f}, {-40.0f, 40.0f}, {200.0f, 200.0f});
        stretch = &ui_test::MakeRect(s, canvas.GetNode(), "Stretch", {0.0f, 0.0f}, {0.0f, 0.0f}, {-100.0f, -100.0f});
        stretch->anchorMax = {1.0f, 1.0f};
        stretch->pivot = {0.5f, 0.5f};
        top = &ui_test::MakeRect(s, canvas.GetNode(), "Top", {0.5f, 1.0f}, {0.0f, -20.0f}, {400.0f, 80.0f});
    });
    ui_test::SetScreen(c.screen);  // the engine starts with its own screen size

    const Rect cornerRect = corner->ScreenRect();
    ExpectNear(cornerRect.min, c.cornerMin, 0.01f, "corner");
    ExpectNear(cornerRect.size, Vec2{200.0f * c.scale}, 0.01f, "corner size");
    const Rect stretchRect = stretch->ScreenRect();
    ExpectNear(stretchRect.min, c.stretchMin, 0.01f, "stretch");
    ExpectNear(stretchRect.size, c.stretchSize, 0.01f, "stretch size");
    ExpectNear(top->ScreenRect().min, c.topMin, 0.01f, "top bar");
    // Width and height are in canvas units: the stretched one follows the canvas, the pinned ones keep theirs.
    EXPECT_NEAR(stretch->Width(), c.screen.x / c.scale - 100.0f, 0.01f);
    EXPECT_FLOAT_EQ(corner->Width(), 200.0f);
    EXPECT_FLOAT_EQ(top->Height(), 80.0f);
}

INSTANTIATE_TEST_SUITE_P(
    TwoResolutionsTwoAspects, UiRectLayout,
    testing::Values(
        // 16:9 at the reference size, and at two thirds of it.
        LayoutCase{{1920.0f, 1080.0f}, {1680.0f, 40.0f}, {50.0f, 50.0f}, {1820.0f, 980.0f}, {760.0f, 980.0f}, 1.0f},
        LayoutCase{{1280.0f, 720.0f}, {1120.0f, 26.6667f}, {33.3333f, 33.3333f}, {1213.333f, 653.333f},
                   {506.6667f, 653.3333f}, 2.0f / 3.0f},
        // A tall phone held sideways (20:9), and a 4:3 tablet.
        LayoutCase{{2400.0f, 1080.0f}, {2160.0f, 40.0f}, {50.0f, 50.0f}, {2300.0f, 980.0f}, {1000.0f, 980.0f}, 1.0f},
        LayoutCase{{1600.0f, 1200.0f}, {1333.3333f, 44.4444f}, {55.5556f, 55.5556f}, {1488.8889f, 1088.8889f},
                   {577.7778f, 1088.8889f}, 1200.0f / 1080.0f}));

TEST(Canvas, ScaleBlendsWidthAndHeightInLogSpace) {
    SceneFixture scene;
    engine::Canvas& canvas = ui_test::MakeCanvas(scene.GetScene());
    ui_test::SetScreen({3840.0f, 1080.0f});  // twice as wide, as tall
    canvas.matchWidthOrHeight = 0.0f;
    EXPECT_FLOAT_EQ(canvas.ScaleFactor(), 2.0f);
    canvas.matchWidthOrHeight = 1.0f;
    EXPECT_FLOAT_EQ(canvas.ScaleFactor(), 1.0f);
    canvas.matchWidthOrHeight = 0.5f;
    EXPECT_NEAR(canvas.ScaleFactor(), std::sqrt(2.0f), 1e-5f);
    EXPECT_NEAR(canvas.Size().x, 3840.0f / std::sqrt(2.0f), 1e-2f);
}

TEST(UiRect, NestedRectanglesScaleWithTheirNodeAboutThePivot) {
    SceneFixture scene;
    ui_test::SetScreen({1920.0f, 1080.0f});
    engine::Scene& s = scene.GetScene();
    engine::Canvas& canvas = ui_test::MakeCanvas(s);
    engine::UiRect& panel = ui_test::MakeRect(s, canvas.GetNode(), "Panel", {0.5f, 0.5f}, {100.0f, 0.0f}, {400.0f, 200.0f});
    engine::UiRect& child = ui_test::MakeRect(s, panel.GetNode(), "Child", {1.0f, 1.0f}, {0.0f, 0.0f}, {50.0f, 50.0f});
    EXPECT_EQ(child.Parent(), &panel);
    EXPECT_EQ(panel.Parent(), &canvas);
    EXPECT_EQ(child.GetCanvas(), &canvas);
    // The child's upper-right corner is the panel's.
    ExpectNear(child.ScreenRect().Max(), panel.ScreenRect().Max(), 1e-3f, "child in panel");
    panel.GetNode().GetTransform().SetLocalScale({2.0f, 2.0f, 1.0f});
    ExpectNear(panel.ScreenRect().size, {800.0f, 400.0f}, 1e-3f, "scaled panel");
    ExpectNear(panel.ScreenRect().Center(), {1060.0f, 540.0f}, 1e-3f, "scaled about its pivot");
    ExpectNear(child.ScreenRect().size, {100.0f, 100.0f}, 1e-3f, "scaled child");
    ExpectNear(child.ScreenRect().Max(), panel.ScreenRect().Max(), 1e-3f, "child still in the corner");
}

// Screen points into a rectangle's local space and back, straight over the screen and through a camera.
class ScreenToLocal : public testing::TestWithParam<bool> {};

TEST_P(ScreenToLocal, RoundTripsAndAgreesWithTheScreenRectangle) {
    const bool throughCamera = GetParam();
    SceneFixture scene;
    ui_test::SetScreen({1280.0f, 720.0f});
    engine::Scene& s = scene.GetScene();
    engine::Canvas& canvas = ui_test::MakeCanvas(s);
    engine::Node& cameraNode = s.CreateNode("Camera");
    cameraNode.GetTransform().SetPosition({3.0f, 1.5f, -2.0f});
    cameraNode.GetTransform().SetRotation(engine::EulerDegrees(10.0f, 35.0f, 0.0f));
    engine::Camera& view = cameraNode.AddComponent<engine::Camera>();
    view.fieldOfView = 50.0f;
    if (throughCamera) {
        canvas.renderMode = engine::Canvas::RenderMode::Camera;
        canvas.camera = &view;
        canvas.planeDistance = 2.5f;
    }
    engine::UiRect& prompt = ui_test::MakeRect(s, canvas.GetNode(), "Prompt", {0.25f, 0.75f}, {30.0f, -60.0f},
                                               {160.0f, 90.0f});
    prompt.pivot = {0.5f, 0.5f};

    const engine::Camera* camera = canvas.ConversionCamera();
    EXPECT_EQ(camera != nullptr, throughCamera);

    const Rect screen = prompt.ScreenRect();
    Vec2 local{0.0f};
    ASSERT_TRUE(prompt.ScreenPointToLocalPoint(screen.Center(), camera, local));
    ExpectNear(local, {0.0f, 0.0f}, 1e-2f, "the pivot is the local origin");
    ASSERT_TRUE(prompt.ScreenPointToLocalPoint(screen.Max(), camera, local));
    ExpectNear(local, {80.0f, 45.0f}, 1e-2f, "upper-right corner");
    for (const Vec2 point : {Vec2{0.0f, 0.0f}, Vec2{640.0f, 360.0f}, Vec2{1279.0f, 5.0f}, Vec2{17.0f, 700.0f}}) {
        ASSERT_TRUE(prompt.ScreenPointToLocalPoint(point, camera, local));
        ExpectNear(prompt.LocalPointToScreenPoint(local, camera), point, 1e-2f, "round trip");
    }
    EXPECT_TRUE(prompt.ContainsScreenPoint(screen.Center(), camera));
    EXPECT_FALSE(prompt.ContainsScreenPoint(screen.Max() + Vec2{2.0f}, camera));
    // The canvas's own local space has its origin at the screen's centre.
    ASSERT_TRUE(canvas.ScreenPointToLocalPoint({640.0f, 360.0f}, camera, local));
    ExpectNear(local, {0.0f, 0.0f}, 1e-2f, "canvas centre");
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutCamera, ScreenToLocal, testing::Values(false, true));

TEST(CanvasCamera, ScreenPointsReachTheCanvasPlaneInTheWorld) {
    SceneFixture scene;
    ui_test::SetScreen({1280.0f, 720.0f});
    engine::Scene& s = scene.GetScene();
    engine::Canvas& canvas = ui_test::MakeCanvas(s);
    engine::Node& cameraNode = s.CreateNode("Camera");
    engine::Camera& view = cameraNode.AddComponent<engine::Camera>();
    canvas.renderMode = engine::Canvas::RenderMode::Camera;
    canvas.camera = &view;
    canvas.planeDistance = 4.0f;
    engine::Vec3 world{0.0f};
    ASSERT_TRUE(canvas.ScreenToWorld({640.0f, 360.0f}, world));
    EXPECT_NEAR(glm::distance(world, engine::Vec3{0.0f, 0.0f, 4.0f}), 0.0f, 1e-4f);
    // The top edge of the screen is the top of the camera's view at that distance, for its field of view.
    for (const float fieldOfView : {60.0f, 40.0f}) {
        view.fieldOfView = fieldOfView;
        ASSERT_TRUE(canvas.ScreenToWorld({640.0f, 720.0f}, world));
        EXPECT_NEAR(world.y, 4.0f * std::tan(0.5f * fieldOfView * engine::kDeg2Rad), 1e-4f) << fieldOfView;
        // The camera projects that point back onto the screen's top edge.
        EXPECT_NEAR(view.WorldToScreenPoint(world).y, 720.0f, 1e-2f) << fieldOfView;
    }
    // A canvas point in the world is where the camera's ray through its screen point meets the plane.
    const engine::Ray ray = view.ScreenPointToRay({200.0f, 500.0f});
    ASSERT_TRUE(canvas.ScreenToWorld({200.0f, 500.0f}, world));
    EXPECT_NEAR(glm::length(glm::cross(world - ray.origin, ray.direction)), 0.0f, 1e-4f);
    // Without its camera node the canvas has no world position.
    cameraNode.Destroy();
    scene.Step();
    EXPECT_FALSE(canvas.ScreenToWorld({640.0f, 360.0f}, world));
}

}  // namespace
