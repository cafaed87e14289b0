// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <set>

#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShowcaseScene.h"
#include "tests/support/DrawnScene.h"

using engine::Vec2;
using engine::Vec3;

namespace {
// The showcase room drawn by the real renderer into a real (Xvfb, Mesa software) window.
class RenderPicture : public ::testing::Test {
protected:
    void SetUp() override {
        GP_OPEN_DRAWN_SCENE(drawn, engine::ShowcaseScene::kName, engine::ShowcaseScene::Build, 640, 360);
        for (int i = 0; i < 5; ++i) drawn.runner->Frame();
        pixels = drawn.renderer->ReadPixels();
        size = drawn.renderer->ViewportSize();
        ASSERT_EQ(pixels.size(), static_cast<std::size_t>(size.x * size.y * 4));
    }

    // The average colour (0..255) of a small square around a pixel (origin bottom-left).
    Vec3 At(Vec2 p, int radius = 2) const {
        Vec3 sum(0.0f);
        int count = 0;
        for (int dy = -radius; dy <= radius; ++dy) {
            for (int dx = -radius; dx <= radius; ++dx) {
                const int x = std::clamp(static_cast<int>(p.x) + dx, 0, static_cast<int>(size.x) - 1);
                const int y = std::clamp(static_cast<int>(p.y) + dy, 0, static_cast<int>(size.y) - 1);
                const std::size_t i =
                    (static_cast<std::size_t>(y) * static_cast<std::size_t>(size.x) + x) * 4;
                sum += Vec3(pixels[i], pixels[i + 1], pixels[i + 2]);
                ++count;
            }
        }
        return sum / static_cast<float>(count);
    }
    Vec3 AtWorld(Vec3 world) const {
        const Vec3 screen = engine::Camera::Main()->WorldToScreenPoint(world);
        EXPECT_GT(screen.z, 0.0f);
        EXPECT_TRUE(screen.x > 0 && screen.x < size.x && screen.y > 0 && screen.y < size.y) << "off screen";
        return At({screen.x, screen.y});
    }
    static float Luminance(Vec3 c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

    testing_support::DrawnScene drawn;
    std::vector<std::uint8_t> pixels;
    Vec2 size{0.0f};
};
}  // namespace

TEST_F(RenderPicture, IsNotBlank) {
    std::set<std::uint32_t> colours;
    for (std::size_t i = 0; i < pixels.size(); i += 4 * 97) {
        colours.insert(pixels[i] << 16 | pixels[i + 1] << 8 | pixels[i + 2]);
    }
    EXPECT_GT(colours.size(), 200u);
    EXPECT_GT(drawn.renderer->LastStats().drawCalls, 3);
}

TEST_F(RenderPicture, ShowsTheObjectsInTheirColoursWhereTheyStand) {
    const Vec3 block = AtWorld(engine::ShowcaseScene::kBlockPosition + Vec3(0.0f, 0.3f, -0.26f));
    EXPECT_GT(block.r, 140.0f) << "the toy block is red";
    EXPECT_GT(block.r, 2.0f * block.g);
    EXPECT_GT(block.r, 2.0f * block.b);
    const Vec3 chair = AtWorld({-2.2f, 0.45f, 0.4f});
    EXPECT_GT(chair.b, chair.r + 30.0f) << "the armchair is blue";
    const Vec3 leaves = AtWorld({0.6f, 0.55f, 2.5f});
    EXPECT_GT(leaves.g, leaves.r + 20.0f) << "the plant is green";
    EXPECT_GT(leaves.g, leaves.b + 20.0f);
}

TEST_F(RenderPicture, TheShadowIsDarkerThanTheLitFloor) {
    // Follow the sun from the block's top down to the floor: that spot is in the block's shadow. The same
    // distance the other way lies on the lit side.
    const Vec3 sun = engine::ShowcaseScene::SunDirection();
    const Vec3 top =
        engine::ShowcaseScene::kBlockPosition + Vec3(0.0f, engine::ShowcaseScene::kBlockSize, 0.0f);
    const Vec3 offset = sun * (engine::ShowcaseScene::kBlockSize / -sun.y);
    const Vec3 shadowed = top + offset;
    const Vec3 lit = engine::ShowcaseScene::kBlockPosition - Vec3(offset.x, 0.0f, offset.z) * 1.4f;
    const float dark = Luminance(AtWorld({shadowed.x, 0.001f, shadowed.z}));
    const float bright = Luminance(AtWorld({lit.x, 0.001f, lit.z}));
    EXPECT_LT(dark, 0.8f * bright) << "shadow " << dark << ", lit floor " << bright;
    EXPECT_GT(dark, 20.0f) << "the ambient light keeps shadows readable";
}

TEST_F(RenderPicture, AMovedCasterTakesItsShadowAlongAndTheStaticShadowsStay) {
    const Vec3 sun = engine::ShowcaseScene::SunDirection();
    const Vec3 offset = sun * (engine::ShowcaseScene::kBlockSize / -sun.y);
    const auto shadowSpot = [&](Vec3 block) {
        const Vec3 top = block + Vec3(0.0f, engine::ShowcaseScene::kBlockSize, 0.0f) + offset;
        return Vec3(top.x, 0.001f, top.z);
    };
    const Vec3 before = engine::ShowcaseScene::kBlockPosition;
    const Vec3 after = before + Vec3(0.9f, 0.0f, -0.5f);
    // Under the table: the table top's shadow, which lives in the static casters' map.
    const Vec3 underTable{-1.4f, 0.001f, 1.9f};
    const float tableShadow = Luminance(AtWorld(underTable));
    const float litThere = Luminance(AtWorld(shadowSpot(after)));
    ASSERT_LT(tableShadow, 0.8f * litThere) << "the spot under the table is in its shadow";

    drawn.runner->GetScene().Find("/Room/ToyBlock")->GetTransform().SetPosition(after);
    drawn.runner->Frame();
    EXPECT_GT(drawn.renderer->LastStats().shadowDrawCalls, 0) << "the block's shadow is drawn again";
    EXPECT_EQ(drawn.renderer->LastStats().staticShadowDrawCalls, 0) << "the house's shadows are only copied";
    drawn.runner->Frame();
    pixels = drawn.renderer->ReadPixels();

    EXPECT_LT(Luminance(AtWorld(shadowSpot(after))), 0.8f * litThere) << "the shadow went with the block";
    EXPECT_GT(Luminance(AtWorld(shadowSpot(before))), Luminance(AtWorld(shadowSpot(after))) * 1.2f)
        << "and left the floor where it stood";
    EXPECT_NEAR(Luminance(AtWorld(underTable)), tableShadow, 2.0f) << "the table's shadow is unchanged";
}

TEST_F(RenderPicture, NothingStaticIsDrawnIntoTheShadowMapWhileOnlyTheCameraMoves) {
    engine::Node* eye = drawn.runner->GetScene().Find("/Room/ShowcaseCamera");
    // Half a second for the room's loose things to come to rest (they then join the static map once).
    for (int i = 0; i < 40; ++i) drawn.runner->Frame();
    for (int i = 0; i < 30; ++i) {
        eye->GetTransform().SetPosition(eye->GetTransform().Position() + Vec3(-0.05f, 0.0f, 0.03f));
        drawn.runner->Frame();
        EXPECT_EQ(drawn.renderer->LastStats().staticShadowDrawCalls, 0) << "frame " << i;
    }
}

// The quality's render scale draws the room into a smaller picture and stretches it over the whole window:
// the same objects stand in the same places, only softer; overlays are drawn at the window's own size.
TEST_F(RenderPicture, AtAReducedRenderScaleTheRoomIsDrawnSmallerAndStretchedOverTheWindow) {
    const std::vector<std::uint8_t> full = pixels;
    engine::Renderer::SetQuality({true, 1024, 0.5f});
    drawn.runner->Frame();
    pixels = drawn.renderer->ReadPixels();
    engine::Renderer::SetQuality({});
    EXPECT_EQ(drawn.renderer->LastStats().sceneSize, size * 0.5f) << "drawn at half the window's size";
    EXPECT_EQ(drawn.renderer->ViewportSize(), size) << "and shown over all of it";
    const Vec3 block = AtWorld(engine::ShowcaseScene::kBlockPosition + Vec3(0.0f, 0.3f, -0.26f));
    EXPECT_GT(block.r, 140.0f) << "the toy block is red where it stands";
    EXPECT_GT(block.r, 2.0f * block.g);
    const Vec3 chair = AtWorld({-2.2f, 0.45f, 0.4f});
    EXPECT_GT(chair.b, chair.r + 30.0f) << "the armchair is blue";
    // Stretched, not drawn in a corner: the window's far corner is the room, not the cleared black.
    EXPECT_GT(Luminance(At({size.x - 3.0f, size.y - 3.0f})), 20.0f);
    // The same picture, not a copy of the full-size one: it differs a little everywhere edges stand.
    double difference = 0.0;
    for (std::size_t i = 0; i < pixels.size(); ++i) difference += std::abs(pixels[i] - full[i]);
    difference /= static_cast<double>(pixels.size());
    EXPECT_GT(difference, 0.5) << "drawn at a lower resolution";
    EXPECT_LT(difference, 20.0) << "but the same view";

    drawn.runner->Frame();
    EXPECT_EQ(drawn.renderer->LastStats().sceneSize, size) << "full size again";
}

// With shadows off the sun draws no shadow map and the spot in the block's shadow is lit like the floor
// around it; a smaller shadow map still shadows it.
TEST_F(RenderPicture, ShadowsOffDrawNoShadowMapAndASmallerMapStillShadows) {
    const Vec3 sun = engine::ShowcaseScene::SunDirection();
    const Vec3 top =
        engine::ShowcaseScene::kBlockPosition + Vec3(0.0f, engine::ShowcaseScene::kBlockSize, 0.0f);
    const Vec3 shadowed = top + sun * (engine::ShowcaseScene::kBlockSize / -sun.y);
    const Vec3 spot{shadowed.x, 0.001f, shadowed.z};
    const float withShadow = Luminance(AtWorld(spot));

    engine::Renderer::SetQuality({false, 1024, 1.0f});
    drawn.runner->Frame();
    EXPECT_EQ(drawn.renderer->LastStats().shadowDrawCalls, 0);
    pixels = drawn.renderer->ReadPixels();
    const float withoutShadow = Luminance(AtWorld(spot));
    EXPECT_GT(withoutShadow, withShadow * 1.2f) << "the shadow is gone";

    engine::Renderer::SetQuality({true, 512, 1.0f});
    drawn.runner->Frame();
    EXPECT_GT(drawn.renderer->LastStats().shadowDrawCalls, 0) << "a new map is drawn from scratch";
    pixels = drawn.renderer->ReadPixels();
    EXPECT_LT(Luminance(AtWorld(spot)), withoutShadow * 0.85f) << "the smaller map shadows the spot";
    engine::Renderer::SetQuality({});
}
