// SPDX-License-Identifier: MIT
// The granny and the rival share the story house's floor: headless, with the real navigation crowd, physics
// and animation. Neither holds the other off its way while it stands near it: the granny gets to her kitchen
// chair past a rival standing in or by the kitchen door, and the rival gets round its circuit past the granny
// sitting on that chair.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "tests/support/StoryHouse.h"

namespace story_test {
namespace {

float Flat(Vec3 a, Vec3 b) {
    return glm::distance(Vec3{a.x, 0.0f, a.z}, Vec3{b.x, 0.0f, b.z});
}

struct RivalSpot {
    const char* what;
    Vec3 at;
};

class GrannyPastAStandingRival : public testing::TestWithParam<RivalSpot> {};

// From where the house puts her, by the kitchen door, the granny's day starts with a walk to the kitchen
// chair: some 2.6 units round the kitchen table, about 5 s with no one in the way.
TEST_P(GrannyPastAStandingRival, GetsToHerKitchenChair) {
    const RivalSpot c = GetParam();
    StoryHouse house({.rival = true, .rivalAt = c.at});
    ASSERT_TRUE(house.loaded);
    house.PlaceCat({3.5f, 0.05f, 1.0f});  // the living room, far from both
    const Vec3 chair = house.Find("/House/RoutinePoints/KitchenChair")->GetTransform().Position();
    const bool there = house.FramesUntil(
        [&] { return Flat(house.GrannyNode().GetTransform().Position(), chair) < 0.3f; }, 10.0f);
    EXPECT_TRUE(there) << c.what << ": the granny stands at ("
                       << house.GrannyNode().GetTransform().Position().x << ", "
                       << house.GrannyNode().GetTransform().Position().z << "), "
                       << Flat(house.GrannyNode().GetTransform().Position(), chair) << " from the chair";
    EXPECT_EQ(house.Rival().currentState, game::CatOpponent::CatState::Idling) << c.what << ": it stood";
}

INSTANTIATE_TEST_SUITE_P(
    Story, GrannyPastAStandingRival,
    testing::Values(RivalSpot{"the rival in the kitchen, by the door", {-1.74f, 0.0f, 1.11f}},
                    RivalSpot{"the rival beyond the chair", {-3.2f, 0.0f, 0.6f}},
                    RivalSpot{"the rival 2.4 from the chair, by the door", {-0.8f, 0.0f, 1.2f}},
                    RivalSpot{"the rival in the door", {0.0f, 0.0f, 1.9f}}));

// The rival's circuit runs through the kitchen past the granny's chair. With her sitting there for her
// chair's whole while, it still gets from the bedroom's waypoint to the kitchen's and on.
TEST(RivalPastTheSittingGranny, GoesOnRoundItsCircuit) {
    StoryHouse house({.rival = true, .rivalAt = Vec3{-1.8f, 0.0f, -1.6f}, .circuit = true});
    ASSERT_TRUE(house.loaded);
    house.PlaceCat({3.5f, 0.05f, 1.0f});
    const Vec3 chair = house.Find("/House/RoutinePoints/KitchenChair")->GetTransform().Position();
    ASSERT_TRUE(house.FramesUntil(
        [&] { return Flat(house.GrannyNode().GetTransform().Position(), chair) < 0.3f; }, 10.0f));
    // It stands at its first waypoint and heads next for the kitchen's, by the chair.
    game::CatOpponent& rival = house.Rival();
    const auto waypoint = [&](int index) {
        return rival.waypoints.at(static_cast<std::size_t>(index))->GetTransform().Position();
    };
    const float fromChair = Flat(waypoint(1), chair);
    ASSERT_LT(fromChair, 1.5f) << "the kitchen's waypoint is by the chair";
    const auto reached = [&](int index, float seconds) {
        return house.FramesUntil(
            [&] {
                return rival.currentState == game::CatOpponent::CatState::Idling &&
                       Flat(rival.GetNode().GetTransform().Position(), waypoint(index)) < 0.4f;
            },
            seconds);
    };
    // The circuit's waypoints 1 and 2 are about 2.6 and 1.7 apart, at 0.8 units/s, with 2 s idles.
    EXPECT_TRUE(reached(1, 12.0f)) << "stuck at (" << rival.GetNode().GetTransform().Position().x << ", "
                                   << rival.GetNode().GetTransform().Position().z << ")";
    EXPECT_TRUE(reached(2, 8.0f)) << "stuck at (" << rival.GetNode().GetTransform().Position().x << ", "
                                  << rival.GetNode().GetTransform().Position().z << ")";
}

}  // namespace
}  // namespace story_test
