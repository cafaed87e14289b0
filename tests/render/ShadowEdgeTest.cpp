// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "tests/support/BoxModel.h"
#include "tests/support/DrawnScene.h"

using engine::Vec3;

namespace {

void AddBox(engine::Scene& scene, const std::string& name, Vec3 centre, Vec3 size) {
    std::string error;
    ASSERT_TRUE(testing_support::AddStaticBox(scene, nullptr, name, centre, size,
                                              engine::Color{0.8f, 0.8f, 0.8f, 1.0f}, error))
        << error;
}

// A long wall on a wide floor, the sun casting the wall's shadow a little way toward -z, and a shadow map
// reaching only 10 m around the view: the wall runs on far past the map's edge.
void LongWall(engine::Scene& scene) {
    engine::Node& world = scene.CreateNode("World");
    auto& settings = world.AddComponent<engine::RenderSettings>();
    settings.fogEnd = 0.0f;
    settings.shadowDistance = 10.0f;
    settings.shadowStrength = 1.0f;
    engine::Node& sun = scene.CreateNode("Sun");
    sun.GetTransform().SetRotation(engine::LookRotation(engine::SafeNormalize(Vec3{0.0f, -1.0f, -0.6f})));
    sun.AddComponent<engine::Light>();
    AddBox(scene, "Floor", {0.0f, -0.5f, 0.0f}, {80.0f, 1.0f, 80.0f});
    AddBox(scene, "Wall", {0.0f, 0.5f, 0.0f}, {80.0f, 1.0f, 0.2f});
    engine::Node& eye = scene.CreateNode("MainCamera");
    eye.SetTag("MainCamera");
    const Vec3 from{-2.0f, 2.5f, -5.0f};
    eye.GetTransform().SetPositionAndRotation(from, engine::LookRotation(Vec3{8.0f, 0.0f, -0.3f} - from));
    eye.AddComponent<engine::Camera>();
}

using testing_support::LuminanceAt;

}  // namespace

TEST(ShadowEdge, GroundBeyondTheShadowMapIsLitAndTheShadowInsideStays) {
    testing_support::DrawnScene drawn;
    GP_OPEN_DRAWN_SCENE(drawn, "LongWall", LongWall, 640, 360);
    engine::Renderer* renderer = drawn.renderer.get();
    for (int i = 0; i < 3; ++i) drawn.runner->Frame();
    const std::vector<std::uint8_t> pixels = renderer->ReadPixels();
    const engine::Vec2 size = renderer->ViewportSize();

    const float lit = LuminanceAt(pixels, size, {2.0f, 0.0f, -1.5f});
    const float shadowNear = LuminanceAt(pixels, size, {2.0f, 0.0f, -0.35f});
    // 30 m along, far outside the map: the wall's shadow is not drawn there, nor smeared from the map's edge.
    const float beyond = LuminanceAt(pixels, size, {30.0f, 0.0f, -0.35f});
    EXPECT_LT(shadowNear, 0.8f * lit) << "the wall's shadow near the view";
    EXPECT_GT(beyond, 0.9f * lit) << "ground outside the shadow map, lit " << lit << ", found " << beyond;
}
