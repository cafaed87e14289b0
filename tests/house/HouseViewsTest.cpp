// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <set>

#include <glm/geometric.hpp>

#include "engine/anim/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "game/granny/GrannySandbox.h"
#include "tests/house/HouseScene.h"
#include "tests/support/ShotRig.h"

using engine::Vec3;
using house_tests::HouseScene;

namespace {
// One view of the house: where the camera stands and what it looks at, and what to set up first.
struct View {
    const char* name;
    const char* scene;
    Vec3 eye;
    Vec3 target;
    float fieldOfView;
    std::function<void(HouseScene&)> setup;
};

engine::MeshRenderer* FaceOf(HouseScene& scene, const std::string& part) {
    return scene.Find<engine::MeshRenderer>("/Cast/Granny/Hips/Spine/Chest/Neck/Head/" + part);
}

// The cat's eyes are 0.28 above the floor.
const View kViews[] = {
    {"house_kitchen", "SandboxScene", {-0.35f, 0.28f, 0.35f}, {-4.0f, 0.85f, 3.4f}, 62.0f, nullptr},
    {"house_living_room", "SandboxScene", {0.75f, 0.28f, -2.75f}, {3.9f, 0.85f, 1.6f}, 62.0f, nullptr},
    {"house_bedroom", "SandboxScene", {-0.75f, 0.28f, -1.25f}, {-4.1f, 0.45f, -3.1f}, 62.0f, nullptr},
    {"house_granny",
     "SandboxScene",
     {-2.5f, 1.3f, 3.35f},
     {-0.8f, 0.95f, 2.8f},
     55.0f,
     [](HouseScene& s) { FaceOf(s, "Face")->SetBlendShapeWeight(0, 100.0f); }},
    {"house_granny_angry",
     "SandboxScene",
     {-2.5f, 1.3f, 3.35f},
     {-0.8f, 1.0f, 2.8f},
     55.0f,
     [](HouseScene& s) {
         FaceOf(s, "Face")->SetBlendShapeWeight(1, 100.0f);
         FaceOf(s, "Brows")->SetBlendShapeWeight(0, 100.0f);
         s.Find("/Cast/Granny/Hips/Spine/Chest/RightUpperArm/RightLowerArm/RightHand/Pan")->SetActive(true);
         s.Find<engine::Animator>("/Cast/Granny")->SetTrigger("fistthreat");
     }},
    // Her angry face as a cat on the floor sees it from about 3 m, through the game's own field of view.
    {"granny_angry_3m",
     "SandboxScene",
     {-3.7f, 0.39f, 2.8f},
     {-0.8f, 1.2f, 2.8f},
     70.0f,
     [](HouseScene& s) {
         // She stands facing the cat instead of walking her round.
         s.Find<game::GrannySandbox>("/Cast/Granny")->SetEnabled(false);
         s.Find("/Cast/Granny")->GetTransform().SetRotation(engine::EulerDegrees(0.0f, -90.0f, 0.0f));
         FaceOf(s, "Face")->SetBlendShapeWeight(1, 100.0f);
         FaceOf(s, "Brows")->SetBlendShapeWeight(0, 100.0f);
     }},
    {"house_rival", "StoryScene", {-0.9f, 0.32f, -0.9f}, {-2.6f, 0.24f, -1.8f}, 50.0f, nullptr},
    // The rival close up and from the side as it walks its round, and its hiss and its suspense played
    // where it walks (after its first frame, which sets it walking).
    {"house_rival_walk", "StoryScene", {-2.75f, 0.3f, -0.7f}, {-2.45f, 0.2f, -1.78f}, 45.0f, nullptr},
    {"house_rival_hiss",
     "StoryScene",
     {1.75f, 0.3f, 0.95f},
     {2.86f, 0.2f, 0.62f},
     45.0f,
     [](HouseScene& s) {
         s.Step(1);
         s.Find<engine::Animator>("/Cast/BlackCat")->SetTrigger("Hiss");
     }},
    {"house_rival_suspense",
     "StoryScene",
     {1.75f, 0.3f, 0.95f},
     {2.86f, 0.2f, 0.62f},
     45.0f,
     [](HouseScene& s) {
         s.Step(1);
         s.Find<engine::Animator>("/Cast/BlackCat")->SetTrigger("Suspend");
     }},
    {"house_overview",
     "StoryScene",
     {0.0f, 10.5f, -8.0f},
     {0.0f, 0.0f, 0.4f},
     55.0f,
     [](HouseScene& s) { s.Find("/House/Ceiling")->SetActive(false); }},
};

void PrintTo(const View& view, std::ostream* out) {
    *out << view.name;
}

class HouseViews : public ::testing::TestWithParam<View> {};
}  // namespace

// Each view drawn by the real renderer under Xvfb: a full, lit picture; with GINGERPAW_SHOT_DIR set it is
// written there as NAME.png (the screenshots in docs/ come from here).
TEST_P(HouseViews, DrawsAFullLitPicture) {
    const View& view = GetParam();
    testing_support::ShotRig rig;
    std::string skip;
    if (!rig.Open(skip)) GTEST_SKIP() << skip;

    HouseScene scene(view.scene, false, rig.ViewportSize());
    ASSERT_TRUE(scene.loaded) << view.scene;
    // The play scenes' own camera rig belongs to the cat; this test brings a camera of its own.
    rig.Watch(*scene.engine, view.eye, view.target, view.fieldOfView);
    if (view.setup) view.setup(scene);
    scene.Step(45);

    const std::vector<std::uint8_t> pixels = rig.GetRenderer().ReadPixels();
    ASSERT_FALSE(pixels.empty());
    std::set<std::uint32_t> colours;
    double luminance = 0.0;
    int samples = 0;
    for (std::size_t i = 0; i + 2 < pixels.size(); i += 4 * 61) {
        colours.insert(pixels[i] << 16 | pixels[i + 1] << 8 | pixels[i + 2]);
        luminance += 0.2126 * pixels[i] + 0.7152 * pixels[i + 1] + 0.0722 * pixels[i + 2];
        ++samples;
    }
    EXPECT_GT(colours.size(), 150u) << view.name << " is flat";
    EXPECT_GT(luminance / samples, 70.0) << view.name << " is too dark for a sunny afternoon";
    rig.SaveIfAsked(view.name);
}

INSTANTIATE_TEST_SUITE_P(House, HouseViews, ::testing::ValuesIn(kViews),
                         [](const ::testing::TestParamInfo<View>& param) {
                             return std::string(param.param.name);
                         });

// The spotted moment from the cat's eyes, 0.39 above the floor, a few metres in front of her: she sees the
// cat on her own as she comes to a noise by it, the "!" rises over her head and her face turns angry. The
// picture changes where she stands.
TEST(HouseViews, TheSpottedMomentIsSeenFromTheCat) {
    testing_support::ShotRig rig;
    std::string skip;
    if (!rig.Open(skip)) GTEST_SKIP() << skip;

    HouseScene scene("SandboxScene", false, rig.ViewportSize());
    ASSERT_TRUE(scene.loaded);
    auto* granny = scene.Find<game::GrannySandbox>("/Cast/Granny");
    ASSERT_NE(granny, nullptr);
    const engine::Transform& her = scene.Find("/Cast/Granny")->GetTransform();
    Vec3 ahead = her.Forward();
    ahead.y = 0.0f;
    ahead = glm::normalize(ahead);
    const Vec3 eye = her.Position() + ahead * 2.6f + Vec3{0.0f, 0.39f, 0.0f};
    rig.Watch(*scene.engine, eye, her.Position() + Vec3{0.0f, 1.25f, 0.0f}, 60.0f);
    scene.Find("/Player/PlayCanvas")->SetActive(false);
    engine::Node& cat = *scene.Find("/Player/PlayerCat");
    scene.Find("/Player/PlayerCat/Legs")->SetActive(false);
    scene.Find("/Player/PlayerCat/CameraTarget/Paws")->SetActive(false);
    // Out of her sight first, for the picture before.
    cat.GetTransform().SetPosition(her.Position() - ahead * 6.0f + Vec3{0.0f, 0.05f, 0.0f});
    scene.Step(2);
    const std::vector<std::uint8_t> before = rig.GetRenderer().ReadPixels();
    ASSERT_FALSE(granny->catSpotted);

    cat.GetTransform().SetPosition({eye.x, eye.y - 0.36f, eye.z});
    granny->CallGranny(cat.GetTransform().Position());  // a crash next to the cat calls her
    int frames = 0;
    while (!granny->alarmRaised && frames < 60) {
        scene.Step();
        ++frames;
    }
    ASSERT_TRUE(granny->alarmRaised) << "she never saw the cat 2.6 m in front of her";
    scene.Step(18);  // the mark at its full size
    const std::vector<std::uint8_t> after = rig.GetRenderer().ReadPixels();
    rig.SaveIfAsked("granny_spotted");

    ASSERT_EQ(before.size(), after.size());
    std::size_t changed = 0;
    for (std::size_t i = 0; i + 3 < before.size(); i += 4) {
        const int d = std::abs(before[i] - after[i]) + std::abs(before[i + 1] - after[i + 1]) +
                      std::abs(before[i + 2] - after[i + 2]);
        changed += d > 40;
    }
    EXPECT_GT(changed, before.size() / 4 / 200)
        << "the spotted moment changed less than half a percent of the view";
}
