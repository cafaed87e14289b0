// SPDX-License-Identifier: MIT
// The main pieces of mischief seen from the cat's eyes, before and after, drawn by the real renderer under
// Xvfb. With GINGERPAW_SHOT_DIR set the pictures are written there (docs/ holds them).
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/physics/CharacterMover.h"
#include "engine/render/Camera.h"
#include "tests/objects/SandboxHouse.h"
#include "tests/support/ShotRig.h"

using engine::Vec3;
using objects_test::SandboxHouse;

namespace {

// One view: where the cat's eyes are, what they look at, what is acted on and how long the house runs on.
struct View {
    const char* name;
    Vec3 eye;
    Vec3 target;
    std::vector<const char*> acts;
    float seconds;
    bool turnCat = false;  // the cat's body turned to the view too, so what it carries hangs in sight
};

void PrintTo(const View& view, std::ostream* out) {
    *out << view.name;
}

// The cat's eyes are 0.39 above the floor (0.36 over its feet); on the counter, 0.36 over its top.
const View kViews[] = {
    {"mischief_pot", {3.3f, 0.39f, 2.6f}, {4.72f, 0.7f, 3.2f}, {"/House/LivingRoom/FlowerPot"}, 3.0f},
    {"mischief_tv", {1.85f, 0.39f, -0.55f}, {0.4f, 0.45f, -1.25f}, {"/House/LivingRoom/TV"}, 3.0f},
    {"mischief_chandelier",
     {3.7f, 0.39f, 1.1f},
     {2.3f, 1.05f, -0.6f},
     {"/House/LivingRoom/Chandelier/Body"},
     3.0f},
    {"mischief_lamp", {3.4f, 0.39f, 0.2f}, {4.5f, 0.8f, 1.5f}, {"/House/LivingRoom/FloorLamp"}, 3.0f},
    // Up on the counter: the gas lit, a fish from the aquarium fried golden in the pan.
    {"mischief_pan",
     {-3.98f, 1.22f, 3.3f},
     {-4.18f, 0.95f, 3.53f},
     {"/House/Kitchen/Stove/GasKnob", "/House/LivingRoom/Aquarium", "/House/Kitchen/Stove/Pan"},
     5.5f},
    {"mischief_fridge", {-4.55f, 0.39f, 2.7f}, {-4.3f, 0.8f, 0.39f}, {"/House/Kitchen/Fridge/Door"}, 1.5f},
    {"mischief_sausages", {-2.4f, 0.39f, 0.6f}, {-3.85f, 0.75f, 0.75f}, {"/House/Kitchen/Sausages"}, 2.0f},
    {"mischief_fish",
     {2.3f, 0.39f, -1.8f},
     {2.3f, 0.17f, -3.73f},
     {"/House/LivingRoom/Aquarium"},
     1.0f,
     true},
    {"mischief_hamster", {0.4f, 0.39f, -2.2f}, {2.0f, 0.1f, -2.9f}, {"/House/LivingRoom/Hamster/Body"}, 0.5f},
    {"mischief_litter_box",
     {-2.3f, 0.39f, -2.55f},
     {-2.55f, 0.2f, -3.6f},
     {"/House/Bedroom/LitterBox"},
     0.35f},
};

class MischiefViews : public ::testing::TestWithParam<View> {};

}  // namespace

TEST_P(MischiefViews, BeforeAndAfterLookDifferent) {
    const View& view = GetParam();
    testing_support::ShotRig rig;
    std::string skip;
    if (!rig.Open(skip)) GTEST_SKIP() << skip;

    SandboxHouse house(false, rig.ViewportSize());
    ASSERT_TRUE(house.loaded);
    // The cat's own camera rig follows its body; these views stand the eyes where they look best.
    rig.Watch(*house.engine, view.eye, view.target, 70.0f);
    house.Find("/Player/PlayCanvas")->SetActive(false);
    // The cat stands where its eyes are, so each push goes away from the view as it goes away from the cat;
    // its body and paws are not drawn over the picture.
    engine::Node& cat = *house.Find("/Player/PlayerCat");
    cat.GetTransform().SetPosition({view.eye.x, view.eye.y - 0.36f, view.eye.z});
    if (view.turnCat) {
        // The eyes rest 0.1 ahead of the body's middle: the body stands back so they are where the view is.
        const Vec3 ahead = glm::normalize(Vec3{view.target.x - view.eye.x, 0.0f, view.target.z - view.eye.z});
        cat.GetTransform().SetRotation(engine::LookRotation(ahead));
        cat.GetTransform().SetPosition(Vec3{view.eye.x, view.eye.y - 0.36f, view.eye.z} - ahead * 0.1f);
    }
    cat.GetComponent<engine::CharacterMover>()->SetEnabled(false);
    house.Find("/Player/PlayerCat/Legs")->SetActive(false);
    house.Find("/Player/PlayerCat/CameraTarget/Paws")->SetActive(false);

    auto shoot = [&](const std::string& suffix) {
        std::vector<std::uint8_t> pixels = rig.GetRenderer().ReadPixels();
        rig.SaveIfAsked(std::string(view.name) + suffix);
        return pixels;
    };
    house.Seconds(0.5f);
    const std::vector<std::uint8_t> before = shoot("_before");
    for (const char* path : view.acts) ASSERT_TRUE(house.Act(path)) << path;
    house.Seconds(view.seconds);
    const std::vector<std::uint8_t> after = shoot("_after");

    ASSERT_EQ(before.size(), after.size());
    ASSERT_FALSE(before.empty());
    std::size_t changed = 0;
    for (std::size_t i = 0; i + 3 < before.size(); i += 4) {
        const int d = std::abs(before[i] - after[i]) + std::abs(before[i + 1] - after[i + 1]) +
                      std::abs(before[i + 2] - after[i + 2]);
        changed += d > 40;
    }
    EXPECT_GT(changed, before.size() / 4 / 300) << view.name << ": less than 0.3% of the picture changed";
}

INSTANTIATE_TEST_SUITE_P(House, MischiefViews, ::testing::ValuesIn(kViews),
                         [](const ::testing::TestParamInfo<View>& param) {
                             return std::string(param.param.name);
                         });
