// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "app/Register.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/CodeSceneSource.h"
#include "engine/scene/Scene.h"
#include "tests/support/BoxModel.h"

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

float Luminance(const std::vector<std::uint8_t>& pixels, engine::Vec2 size, Vec3 world) {
    const Vec3 screen = engine::Camera::Main()->WorldToScreenPoint(world);
    EXPECT_TRUE(screen.z > 0.0f && screen.x > 2 && screen.x < size.x - 2 && screen.y > 2 &&
                screen.y < size.y - 2)
        << "off screen";
    const auto i = (static_cast<std::size_t>(screen.y) * static_cast<std::size_t>(size.x) +
                    static_cast<std::size_t>(screen.x)) *
                   4;
    return 0.2126f * pixels[i] + 0.7152f * pixels[i + 1] + 0.0722f * pixels[i + 2];
}

}  // namespace

// Static faces turned from the sun are drawn without looking into the shadow map: the sun must still shadow
// every face it reaches, also one it grazes from behind (its light wraps a little past the edge of the lit
// side), and only those draws may leave the lookup out.
TEST(SunlitFaces, TheSunsShadowFallsOnEveryFaceItReachesAndTheFacesItCannotReachLookTheSame) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display: the picture test runs under xvfb-run";
    app::RegisterAllComponents();
    engine::WindowConfig config;
    config.width = 480;
    config.height = 320;
    config.vsync = false;
    std::string error;
    auto window = engine::Window::Open(config, error);
    if (!window) GTEST_SKIP() << "no GL window: " << error;
    auto renderer = engine::Renderer::Create(error);
    ASSERT_TRUE(renderer) << error;
    const engine::Renderer::Quality kept = engine::Renderer::CurrentQuality();

    const SunOnWall cases[] = {
        {"the sun high in front, a post's shadow on the face", 0.5f, true, true},
        {"the sun low in front, a post's shadow on the face", 0.1f, true, true},
        {"the sun just behind the face: its wrapped light, shadowed by the wall itself", -0.15f, false, true},
        {"the sun well behind the face: no sun, nothing to shadow", -0.5f, false, false},
    };
    for (const SunOnWall& c : cases) {
        SCOPED_TRACE(c.what);
        engine::CodeSceneSource source;
        source.Add("Wall", [&](engine::Scene& scene) { WallInTheSun(scene, c.facing, c.post); });
        engine::EngineConfig engineConfig;
        engineConfig.headless = false;
        engineConfig.fixedStep = 1.0 / 60.0;
        engineConfig.screenSize = window->DrawableSize();
        engine::Engine runner(source, engineConfig);
        runner.AddStepHook(engine::FrameStep::Render,
                           [&] { renderer->Render(runner.GetScene(), window->DrawableSize()); });
        ASSERT_TRUE(runner.Scenes().LoadNow("Wall"));
        float middle[2] = {0.0f, 0.0f};
        for (int shadows = 0; shadows < 2; ++shadows) {
            engine::Renderer::Quality quality = kept;
            quality.shadows = shadows == 1;
            engine::Renderer::SetQuality(quality);
            for (int i = 0; i < 3; ++i) runner.Frame();
            middle[shadows] =
                Luminance(renderer->ReadPixels(), renderer->ViewportSize(), {0.0f, 0.0f, -0.001f});
        }
        if (c.shadowed) {
            EXPECT_LT(middle[1], middle[0] - 4.0f)
                << "without shadows " << middle[0] << ", with " << middle[1];
        } else {
            EXPECT_NEAR(middle[1], middle[0], 1.0f);
            EXPECT_GT(renderer->LastStats().plainDrawCalls, 0) << "a face the sun cannot reach looked it up";
        }
    }
    engine::Renderer::SetQuality(kept);
}
