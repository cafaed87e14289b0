// SPDX-License-Identifier: MIT
// A fish caught from the aquarium is carried in the cat's mouth low in its view: seen through the real camera
// on a phone's screen, ahead, looking down or up, it hides at most a small share of the middle of the view.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Model.h"
#include "game/player/CatPlayer.h"
#include "game/player/TovrinInputs.h"
#include "tests/house/HouseScene.h"

using engine::Vec2;
using engine::Vec3;
using house_tests::HouseScene;

namespace {

struct Look {
    const char* name;
    Vec2 screen;
    float down;  // degrees a second of look held for a third of a second; positive tilts the view down
};

void PrintTo(const Look& look, std::ostream* out) {
    *out << look.name;
}

const Look kLooks[] = {
    {"ahead_16_9", {1280.0f, 720.0f}, 0.0f},   {"ahead_19_5_9", {2340.0f, 1080.0f}, 0.0f},
    {"ahead_4_3", {1024.0f, 768.0f}, 0.0f},    {"down_19_5_9", {2340.0f, 1080.0f}, 90.0f},
    {"up_19_5_9", {2340.0f, 1080.0f}, -90.0f}, {"down_4_3", {1024.0f, 768.0f}, 90.0f},
};

class CarriedFish : public ::testing::TestWithParam<Look> {};

}  // namespace

TEST_P(CarriedFish, StaysOutOfTheMiddleOfTheView) {
    const Look& look = GetParam();
    HouseScene scene("SandboxScene", true, look.screen);
    ASSERT_TRUE(scene.loaded);
    ASSERT_TRUE(scene.engine->CallOperation("/House/LivingRoom/Aquarium", "ActWithObject"));
    scene.Step(2);
    game::CatPlayer& cat = *game::CatPlayer::Instance;
    ASSERT_TRUE(cat.withFish);
    engine::Node& fish = *cat.catchedFish;

    auto& inputs = *cat.GetNode().GetComponent<game::TovrinInputs>();
    inputs.LookInput({0.0f, look.down});
    scene.Step(20);
    inputs.LookInput({0.0f, 0.0f});
    scene.Step(2);

    // The screen rectangle round the fish's drawn parts, from the corners of their boxes.
    const engine::Camera& camera = *scene.Find<engine::Camera>("/Player/MainCamera");
    Vec2 low{1e9f}, high{-1e9f};
    for (const engine::MeshRenderer* part : fish.GetComponentsInChildren<engine::MeshRenderer>()) {
        ASSERT_TRUE(part->model);
        const Vec3 a = part->model->boundsMin, b = part->model->boundsMax;
        for (int corner = 0; corner < 8; ++corner) {
            const Vec3 local{corner & 1 ? b.x : a.x, corner & 2 ? b.y : a.y, corner & 4 ? b.z : a.z};
            const Vec3 onScreen =
                camera.WorldToScreenPoint(part->GetNode().GetTransform().TransformPoint(local));
            ASSERT_GT(onScreen.z, 0.0f) << look.name << ": the fish is behind the eye";
            low = glm::min(low, Vec2{onScreen});
            high = glm::max(high, Vec2{onScreen});
        }
    }
    ASSERT_LT(low.x, high.x);
    // The middle of the view: the central half of its width and of its height.
    const Vec2 middleLow = look.screen * 0.25f, middleHigh = look.screen * 0.75f;
    const Vec2 overlap = glm::max(Vec2{0.0f}, glm::min(high, middleHigh) - glm::max(low, middleLow));
    const float share = overlap.x * overlap.y / ((middleHigh.x - middleLow.x) * (middleHigh.y - middleLow.y));
    EXPECT_LE(share, 0.05f) << look.name << ": the fish covers " << share * 100.0f
                            << "% of the middle, from (" << low.x << ", " << low.y << ") to (" << high.x
                            << ", " << high.y << ")";
    // And it is still seen, at the bottom of the view.
    EXPECT_LT(low.y, look.screen.y * 0.5f) << look.name;
    EXPECT_GT(high.y, 0.0f) << look.name << ": the fish is out of sight below the view";
}

INSTANTIATE_TEST_SUITE_P(House, CarriedFish, ::testing::ValuesIn(kLooks),
                         [](const ::testing::TestParamInfo<Look>& param) {
                             return std::string(param.param.name);
                         });
