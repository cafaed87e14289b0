// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "tests/support/BoxModel.h"
#include "tests/support/DrawnScene.h"

using engine::Vec3;

namespace {

// A static floor 16 m across (the sun's box holds it whole), the sun falling steeply toward +z, and the
// camera at 3 m looking down toward -z: the shadows of what stands above and in front of it fall in view,
// those of what stands behind it fall behind.
void Yard(engine::Scene& scene) {
    engine::Node& world = scene.CreateNode("World");
    auto& settings = world.AddComponent<engine::RenderSettings>();
    settings.fogEnd = 0.0f;
    settings.shadowStrength = 1.0f;
    engine::Node& sun = scene.CreateNode("Sun");
    sun.GetTransform().SetRotation(engine::LookRotation(engine::SafeNormalize(Vec3{0.0f, -1.0f, 0.6f})));
    sun.AddComponent<engine::Light>();
    std::string error;
    ASSERT_TRUE(testing_support::AddStaticBox(scene, nullptr, "Floor", {0.0f, -0.5f, 0.0f},
                                              {16.0f, 1.0f, 16.0f}, engine::Color{0.8f, 0.8f, 0.8f, 1.0f},
                                              error))
        << error;
    engine::Node& eye = scene.CreateNode("MainCamera");
    eye.SetTag("MainCamera");
    const Vec3 from{0.0f, 3.0f, 0.0f};
    eye.GetTransform().SetPositionAndRotation(from, engine::LookRotation(Vec3{0.0f, 0.0f, -6.0f} - from));
    eye.AddComponent<engine::Camera>();
}

// The yard in a 640x360 window, a frame at a time.
struct YardOnScreen {
    testing_support::DrawnScene drawn;
    std::string& error = drawn.error;

    // A box that is not static: the renderer draws its shadow over the static casters'.
    engine::Node* AddMovingBox(const std::string& name, Vec3 centre) {
        std::shared_ptr<engine::Model> model =
            testing_support::BoxModel({1.0f, 1.0f, 1.0f}, engine::Color{0.9f, 0.4f, 0.2f, 1.0f}, error);
        if (!model) return nullptr;
        engine::Node& node = drawn.runner->GetScene().CreateNode(name);
        node.GetTransform().SetPosition(centre);
        node.AddComponent<engine::MeshRenderer>().model = std::move(model);
        return &node;
    }
    float Luminance(Vec3 world) const {
        const std::vector<std::uint8_t> pixels = drawn.renderer->ReadPixels();
        const engine::Vec2 size = drawn.renderer->ViewportSize();
        return testing_support::LuminanceAt(pixels, size, world);
    }
};

#define OPEN_YARD(yard) \
    YardOnScreen yard;  \
    GP_OPEN_DRAWN_SCENE(yard.drawn, "Yard", Yard, 640, 360)

}  // namespace

// A moving caster above the top of the view still shadows the floor in view; one behind the camera, whose
// shadow falls behind it too, is not drawn into the map at all.
TEST(MovingShadows, ACasterOutOfViewShadowsWhatIsInViewAndOneThatCannotIsLeftOut) {
    OPEN_YARD(yard);
    // Its shadow falls around (0, 0, -4), 6 m below it along the sun.
    engine::Node* above = yard.AddMovingBox("Above", {0.0f, 6.5f, -7.9f});
    engine::Node* behind = yard.AddMovingBox("Behind", {0.0f, 1.0f, 3.0f});
    ASSERT_TRUE(above && behind) << yard.error;
    for (int i = 0; i < 4; ++i) {
        // Both keep moving, so neither rests with the static casters.
        const float nudge = 0.001f * static_cast<float>(i % 2);
        above->GetTransform().SetPosition({nudge, 6.5f, -7.9f});
        behind->GetTransform().SetPosition({nudge, 1.0f, 3.0f});
        yard.drawn.runner->Frame();
    }
    // Its lowest, nearest edge is the lowest point it shows.
    ASSERT_GT(engine::Camera::Main()->WorldToScreenPoint({0.0f, 6.0f, -7.4f}).y,
              yard.drawn.renderer->ViewportSize().y)
        << "the box must stand above the view";
    const float lit = yard.Luminance({3.0f, 0.0f, -4.0f});
    const float shadow = yard.Luminance({0.0f, 0.0f, -4.0f});
    EXPECT_LT(shadow, 0.8f * lit) << "the shadow of the box above the view: lit " << lit << ", found "
                                  << shadow;
    const engine::Renderer::Stats& stats = yard.drawn.renderer->LastStats();
    EXPECT_EQ(stats.staticShadowDrawCalls, 0) << "the static map stays as it was";
    EXPECT_EQ(stats.shadowDrawCalls, 1) << "only the box above the view is drawn into the map";
}

// A caster that rests long enough is drawn with the static casters, and its shadow follows it the moment it
// moves again, and once it rests at its new place.
TEST(MovingShadows, AResterShadowFollowsItWhenItMovesAgain) {
    OPEN_YARD(yard);
    const Vec3 first{-2.0f, 3.0f, -7.0f};
    const Vec3 second{2.0f, 3.0f, -7.0f};
    // 3 m down along the sun the shadow lies 1.8 m toward the camera.
    const Vec3 firstShadow{-2.0f, 0.0f, -5.2f};
    const Vec3 secondShadow{2.0f, 0.0f, -5.2f};
    const Vec3 between{0.0f, 0.0f, -5.2f};
    engine::Node* box = yard.AddMovingBox("Box", first);
    ASSERT_TRUE(box) << yard.error;

    struct Check {
        const char* when;
        int frames;       // run before looking
        Vec3 position;    // where the box stands for them
        Vec3 shadowed;    // where its shadow must be
        Vec3 unshadowed;  // where it must not be
    };
    const Check checks[] = {
        {"just placed", 2, first, firstShadow, secondShadow},
        {"at rest", 60, first, firstShadow, secondShadow},
        {"moved off its rest", 1, second, secondShadow, firstShadow},
        {"at rest again", 60, second, secondShadow, firstShadow},
        {"back again at once", 1, first, firstShadow, secondShadow},
    };
    for (const Check& check : checks) {
        box->GetTransform().SetPosition(check.position);
        for (int i = 0; i < check.frames; ++i) yard.drawn.runner->Frame();
        const float lit = yard.Luminance(between);
        EXPECT_LT(yard.Luminance(check.shadowed), 0.8f * lit) << check.when << ": the shadow is missing";
        EXPECT_GT(yard.Luminance(check.unshadowed), 0.9f * lit) << check.when << ": a stale shadow is left";
    }
}
