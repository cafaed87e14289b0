// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>
#include <thread>

#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/CodeSceneSource.h"
#include "engine/scene/Scene.h"
#include "tests/support/BoxModel.h"
#include "tests/support/DrawnScene.h"

using engine::Vec3;

namespace {

// How far the wall's face, whose normal is -z, is turned toward the sun (the cosine between them), and
// whether a post stands between the sun and the face's middle.
struct SunOnWall {
    const char* what;
    float facing;
    bool post;
    bool shadowed;  // the face's middle is darker with the sun's shadows than without them
};

// A static wall whose front face (z = 0) looks at the camera, lit by a bright sun turned `facing` toward the
// face; with `post`, a static post stands a metre from the face's middle toward the sun.
void WallInTheSun(engine::Scene& scene, float facing, bool post) {
    engine::Node& world = scene.CreateNode("World");
    auto& settings = world.AddComponent<engine::RenderSettings>();
    settings.fogEnd = 0.0f;
    settings.shadowStrength = 1.0f;
    settings.ambientIntensity = 0.3f;
    const Vec3 toSun{0.0f, std::sqrt(1.0f - facing * facing), -facing};
    engine::Node& sun = scene.CreateNode("Sun");
    sun.GetTransform().SetRotation(engine::LookRotation(-toSun));
    sun.AddComponent<engine::Light>().intensity = 3.0f;
    std::string error;
    ASSERT_TRUE(testing_support::AddStaticBox(scene, nullptr, "Wall", {0.0f, 0.0f, 0.1f}, {3.0f, 3.0f, 0.2f},
                                              engine::Color{0.8f, 0.8f, 0.8f, 1.0f}, error))
        << error;
    if (post) {
        ASSERT_TRUE(testing_support::AddStaticBox(scene, nullptr, "Post", toSun, {0.3f, 0.3f, 0.3f},
                                                  engine::Color{0.8f, 0.8f, 0.8f, 1.0f}, error))
            << error;
    }
    engine::Node& eye = scene.CreateNode("MainCamera");
    eye.SetTag("MainCamera");
    eye.GetTransform().SetPositionAndRotation({0.0f, 0.0f, -4.0f},
                                              engine::LookRotation(Vec3{0.0f, 0.0f, 1.0f}));
    eye.AddComponent<engine::Camera>();
}

using testing_support::LuminanceAt;

// Floor tiles under a flat roof with a slot in it, the sun high and a little to the side: the sun comes
// through the slot onto the floor between x = 0 and x = 1 (the roof is 3 m up, the sun 0.2 m to the side a
// metre up). Tile A lies wholly in the roof's shadow, B wholly in the sun, C across the patch's edge at 1.
void FloorUnderARoof(engine::Scene& scene) {
    engine::Node& world = scene.CreateNode("World");
    auto& settings = world.AddComponent<engine::RenderSettings>();
    settings.fogEnd = 0.0f;
    settings.shadowStrength = 1.0f;
    settings.ambientIntensity = 0.3f;
    engine::Node& sun = scene.CreateNode("Sun");
    sun.GetTransform().SetRotation(engine::LookRotation(-engine::SafeNormalize(Vec3{0.2f, 1.0f, 0.0f})));
    sun.AddComponent<engine::Light>().intensity = 2.0f;
    const engine::Color grey{0.7f, 0.7f, 0.7f, 1.0f};
    std::string error;
    const struct {
        const char* name;
        Vec3 centre;
        Vec3 size;
    } boxes[] = {
        {"TileA", {-1.5f, -0.1f, 0.0f}, {1.0f, 0.2f, 3.0f}},
        {"TileB", {0.5f, -0.1f, -1.0f}, {0.6f, 0.2f, 0.6f}},
        {"TileC", {1.0f, -0.1f, 0.5f}, {1.0f, 0.2f, 1.0f}},
        {"RoofLeft", {-2.2f, 3.1f, 0.0f}, {5.6f, 0.2f, 12.0f}},  // x up to 0.6
        {"RoofRight", {4.1f, 3.1f, 0.0f}, {5.0f, 0.2f, 12.0f}},  // x from 1.6
    };
    for (const auto& box : boxes) {
        ASSERT_TRUE(
            testing_support::AddStaticBox(scene, nullptr, box.name, box.centre, box.size, grey, error))
            << error;
    }
    engine::Node& eye = scene.CreateNode("MainCamera");
    eye.SetTag("MainCamera");
    const Vec3 from{0.0f, 2.2f, -3.5f};
    eye.GetTransform().SetPositionAndRotation(from, engine::LookRotation(Vec3{0.0f, 0.0f, 0.0f} - from));
    eye.AddComponent<engine::Camera>();
}

}  // namespace

// Static faces turned from the sun are drawn without looking into the shadow map: the sun must still shadow
// every face it reaches, also one it grazes from behind (its light wraps a little past the edge of the lit
// side), and only those draws may leave the lookup out.
TEST(SunlitFaces, TheSunsShadowFallsOnEveryFaceItReachesAndTheFacesItCannotReachLookTheSame) {
    testing_support::DrawnScene drawn;
    GP_REQUIRE_DRAWN(drawn, drawn.OpenWindow(480, 320));
    engine::Renderer* renderer = drawn.renderer.get();
    const engine::Renderer::Quality kept = engine::Renderer::CurrentQuality();

    const SunOnWall cases[] = {
        {"the sun high in front, a post's shadow on the face", 0.5f, true, true},
        {"the sun low in front, a post's shadow on the face", 0.1f, true, true},
        {"the sun just behind the face: its wrapped light, shadowed by the wall itself", -0.15f, false, true},
        {"the sun well behind the face: no sun, nothing to shadow", -0.5f, false, false},
    };
    for (const SunOnWall& c : cases) {
        SCOPED_TRACE(c.what);
        GP_REQUIRE_DRAWN(
            drawn, drawn.Load("Wall", [&](engine::Scene& scene) { WallInTheSun(scene, c.facing, c.post); }));
        engine::Engine& runner = *drawn.runner;
        float middle[2] = {0.0f, 0.0f};
        for (int shadows = 0; shadows < 2; ++shadows) {
            engine::Renderer::Quality quality = kept;
            quality.shadows = shadows == 1;
            engine::Renderer::SetQuality(quality);
            for (int i = 0; i < 3; ++i) runner.Frame();
            middle[shadows] =
                LuminanceAt(renderer->ReadPixels(), renderer->ViewportSize(), {0.0f, 0.0f, -0.001f});
        }
        if (c.shadowed) {
            EXPECT_LT(middle[1], middle[0] - 4.0f)
                << "without shadows " << middle[0] << ", with " << middle[1];
        } else {
            EXPECT_NEAR(middle[1], middle[0], 1.0f);
            EXPECT_GT(renderer->LastStats().plainTriangles, 0) << "a face the sun cannot reach looked it up";
        }
    }
    engine::Renderer::SetQuality(kept);
}

// Inside a house most static faces never see the sun, and those wholly in the static casters' shadow are
// drawn without the lookup once that is worked out: a face the sun reaches anywhere, even in part, keeps its
// sunlit part.
TEST(SunlitFaces, AFaceTheSunReachesEvenInPartKeepsItsLightAndTheOnesWhollyInShadowStayDark) {
    testing_support::DrawnScene drawn;
    GP_OPEN_DRAWN_SCENE(drawn, "Roof", FloorUnderARoof, 480, 320);
    engine::Renderer* renderer = drawn.renderer.get();
    engine::Engine& runner = *drawn.runner;
    // The shadowed faces are worked out beside the frames (a few milliseconds for this room) and sorted in
    // by a frame after: until then every face the sun faces looks the map up.
    runner.Frame();
    const int turnedOnly = renderer->LastStats().plainTriangles;
    for (int i = 0; i < 100 && renderer->LastStats().plainTriangles == turnedOnly; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        runner.Frame();
    }
    EXPECT_GT(renderer->LastStats().plainTriangles, turnedOnly)
        << "the tile under the roof still looks the map up";
    const std::vector<std::uint8_t> pixels = renderer->ReadPixels();
    const engine::Vec2 size = renderer->ViewportSize();
    const float shadow = LuminanceAt(pixels, size, {-1.5f, 0.0f, 0.0f});
    const float sunlit = LuminanceAt(pixels, size, {0.5f, 0.0f, -1.0f});
    ASSERT_GT(sunlit, shadow + 10.0f) << "the slot lets the sun onto the floor";
    // Tile C's top is two triangles split along the diagonal from (0.5, 0) to (1.5, 1): each reaches into
    // the sun and under the roof.
    const struct {
        Vec3 at;
        bool inSun;
    } onC[] = {{{0.7f, 0.0f, 0.5f}, true},
               {{0.9f, 0.0f, 0.15f}, true},
               {{1.3f, 0.0f, 0.5f}, false},
               {{1.1f, 0.0f, 0.9f}, false}};
    for (const auto& point : onC) {
        EXPECT_NEAR(LuminanceAt(pixels, size, point.at), point.inSun ? sunlit : shadow, 2.0f)
            << "tile C at x " << point.at.x << ", z " << point.at.z
            << (point.inSun ? " in the sun" : " in shadow");
    }
}
