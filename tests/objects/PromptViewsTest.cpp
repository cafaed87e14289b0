// SPDX-License-Identifier: MIT
// The action prompt as the player sees it on a wide phone (2340x1080), through the cat's own camera with the
// play canvas drawn over the house by the real renderer under Xvfb. With GINGERPAW_SHOT_DIR set the pictures
// are written there (docs/ holds them).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/ui/UiPlacement.h"
#include "game/player/CatSight.h"
#include "tests/objects/CatInHouse.h"
#include "tests/support/ShotRig.h"

using engine::Vec3;
using objects_test::CatInHouse;

namespace {

struct View {
    const char* name;
    float x, z;          // where the cat stands
    const char* object;  // what it looks at, and what the prompt stands for
};

void PrintTo(const View& view, std::ostream* out) {
    *out << view.name;
}

const View kViews[] = {
    {"prompt_lamp", 3.5f, 1.0f, "/House/LivingRoom/FloorLamp"},
    {"prompt_sausages", -2.9f, 0.4f, "/House/Kitchen/Sausages"},
    {"prompt_aquarium", 2.3f, -2.6f, "/House/LivingRoom/Aquarium"},
};

// How far apart two screen rectangles stand (negative when they overlap).
float Separation(const engine::Rect& a, const engine::Rect& b) {
    return std::max({b.min.x - a.Max().x, a.min.x - b.Max().x, b.min.y - a.Max().y, a.min.y - b.Max().y});
}

class PromptViews : public ::testing::TestWithParam<View> {};

}  // namespace

// The prompt stands beside what it is for, near enough to read as its, clear of it and of every control.
TEST_P(PromptViews, ThePromptStandsBesideItsObjectClearOfTheControls) {
    const View& view = GetParam();
    testing_support::ShotRig rig;
    std::string skip;
    if (!rig.Open(skip, 2340, 1080)) GTEST_SKIP() << skip;

    CatInHouse cat(false, rig.ViewportSize());
    ASSERT_TRUE(cat.house.loaded);
    rig.Draw(*cat.house.engine);
    const engine::Node& object = *cat.house.Find(view.object);
    cat.Look(view.x, view.z, game::CatSight::WorldBounds(object).Center());
    cat.Scan();
    cat.house.Step(2);
    ASSERT_TRUE(cat.Shown()) << view.name;
    EXPECT_EQ(cat.StandsFor(), view.object);
    rig.SaveIfAsked(view.name);

    const engine::Rect prompt = cat.prompt->_rectTransform->ScreenRect();
    engine::Rect covered{};
    ASSERT_TRUE(game::CatSight(*engine::Camera::Main()).ScreenBounds(object, covered));
    const float gap = Separation(prompt, covered);
    EXPECT_GE(gap, 0.0f) << view.name << ": over its object";
    EXPECT_LT(gap, 0.5f * prompt.size.y) << view.name << ": too far from its object to read as its";
    for (const char* control : {"Joystick", "Sprint", "Jump"}) {
        const auto* rect = cat.house.Find<engine::UiRect>(std::string("/Player/PlayCanvas/") + control);
        EXPECT_FALSE(engine::Overlaps(prompt, rect->ScreenRect())) << view.name << ": over " << control;
    }
}

INSTANTIATE_TEST_SUITE_P(House, PromptViews, ::testing::ValuesIn(kViews),
                         [](const ::testing::TestParamInfo<View>& param) {
                             return std::string(param.param.name);
                         });
