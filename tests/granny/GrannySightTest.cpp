// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Time.h"
#include "tests/granny/GrannyTestScene.h"

using engine::Vec3;
using granny_test::House;

namespace {
// One row of the sight table. The field seen drives every expectation of the test: spotted,
// chasing, mood, pan and the stored cat.
struct SightCase {
    const char* name;
    Vec3 cat;        // she stands at the origin facing +z
    bool inBox;
    bool wall;       // a wall between her and the cat
    bool seen;
};
class GrannySight : public ::testing::TestWithParam<SightCase> {};

// Gives a place on the floor around her, with 0 degrees straight ahead on +z and positive angles
// towards +x. For example, 80 degrees at 3 gives about (2.95, 0, 0.52), and 90 degrees gives (3,
// 0, 0).
Vec3 AtAngle(float degrees, float distance) {
    const float r = degrees * engine::kDeg2Rad;
    return {distance * std::sin(r), 0.0f, distance * std::cos(r)};
}
}  // namespace

TEST_P(GrannySight, SeesTheCatWithin85DegreesInLineOfSightAndOutOfTheBox) {
    const SightCase& c = GetParam();
    granny_test::Layout layout;
    layout.cat = c.cat;
    House house(layout);
    // The wall stands at z 2, halfway to the cat at z 4, and is wide enough to cut the straight
    // line between them.
    if (c.wall) granny_test::AddWall(house.scene.GetScene(), {0.0f, 1.0f, 2.0f}, {4.0f, 2.0f, 0.2f});
    house.HoldStill();
    house.player.SetInBox(c.inBox);
    house.scene.Step();
    // No frame is stepped after this call, so everything checked below must have been changed by
    // the call itself.
    house.granny.ForceCheckForCat();
    EXPECT_EQ(house.granny.catSpotted, c.seen) << c.name;
    EXPECT_EQ(house.granny.chasingCat, c.seen) << c.name;
    EXPECT_EQ(house.granny.WorkingMood(), c.seen ? game::GrannyMood::Angry : game::GrannyMood::Normal) << c.name;
    EXPECT_EQ(house.pan.IsActiveSelf(), c.seen) << c.name;
    if (c.seen) {
        EXPECT_EQ(house.granny.cat.Get(), &house.cat);
        // Equality with the current time holds because the clock has not moved since the check.
        EXPECT_FLOAT_EQ(house.granny.chaseStartTime, engine::Time::Now());
    } else {
        EXPECT_EQ(house.granny.cat.Get(), nullptr) << "nothing changes when she sees nothing";
    }
}

// The rows come in pairs around each limit: 80 degrees is seen and 90 is not, a cat at 9 is seen
// and one at 10.5 is not. The box and wall rows reuse the place of "ahead", so that hiding alone
// makes the difference. The names become test names, so they must be unique and hold just letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, GrannySight,
    ::testing::Values(SightCase{"ahead", Vec3{0.0f, 0.0f, 4.0f}, false, false, true},
                      SightCase{"close_ahead", Vec3{0.3f, 0.0f, 1.2f}, false, false, true},
                      SightCase{"at_80_degrees", AtAngle(80.0f, 3.0f), false, false, true},
                      SightCase{"at_minus_80_degrees", AtAngle(-80.0f, 3.0f), false, false, true},
                      SightCase{"at_90_degrees", AtAngle(90.0f, 3.0f), false, false, false},
                      SightCase{"behind", Vec3{0.0f, 0.0f, -4.0f}, false, false, false},
                      SightCase{"in_the_box", Vec3{0.0f, 0.0f, 4.0f}, true, false, false},
                      SightCase{"behind_a_wall", Vec3{0.0f, 0.0f, 4.0f}, false, true, false},
                      SightCase{"beyond_the_ray", Vec3{0.0f, 0.0f, 10.5f}, false, false, false},
                      SightCase{"far_from_any_call", Vec3{0.0f, 0.0f, 9.0f}, false, false, true}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(GrannySightRay, AimsAtTheMiddleOfTheTargetsColliderElseAUnitAboveIt) {
    House house;
    EXPECT_LT(glm::distance(game::GrannyMechanics::SightAimPoint(house.cat), Vec3{0.0f, 0.25f, -6.0f}), 1e-5f);
    engine::Node& bare = house.scene.GetScene().CreateNode("Bare");
    bare.GetTransform().SetPosition({1.0f, 0.0f, 1.0f});
    EXPECT_LT(glm::distance(game::GrannyMechanics::SightAimPoint(bare), Vec3{1.0f, 1.0f, 1.0f}), 1e-5f);
}
