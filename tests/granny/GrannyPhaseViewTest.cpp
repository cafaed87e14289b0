// SPDX-License-Identifier: MIT
// The debug view (F3) of the story granny in the shipped story house: her phase as a box over her head in
// the phase's colour, and a line to what she is after.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/render/DebugLines.h"
#include "tests/support/StoryHouse.h"

namespace story_test {
namespace {

bool SameColor(engine::Color a, engine::Color b) {
    return glm::distance(a, b) < 1e-4f;
}

// The view's segments of one frame.
std::vector<engine::DebugLines::Segment> OneFrameOfTheView(StoryHouse& house) {
    engine::DebugLines::SetEnabled(true);
    engine::DebugLines::Clear();
    house.Step();
    std::vector<engine::DebugLines::Segment> segments = engine::DebugLines::Segments();
    engine::DebugLines::Clear();
    engine::DebugLines::SetEnabled(false);
    return segments;
}

struct ViewCase {
    const char* what;
    game::GrannyPhase phase;
    const char* target;  // where her line goes: "cat", "noise" or "point" (her next routine point)
};

class StoryGrannyView : public ::testing::TestWithParam<ViewCase> {};

TEST_P(StoryGrannyView, ShowsHerPhaseOverHerHeadAndALineToWhatSheIsAfter) {
    const ViewCase c = GetParam();
    StoryHouse house;
    ASSERT_TRUE(house.loaded);
    const Vec3 noise{-3.5f, 0.0f, -3.0f};  // the bedroom, far from the cat and from her
    house.PlaceCat({3.5f, 0.0f, -1.0f});
    house.PlaceGranny({2.5f, 0.0f, 2.0f}, 180.0f);
    if (c.phase == game::GrannyPhase::Investigating) {
        house.Player().SetInBox(true);
        house.Granny().CallGranny(noise);
    }
    if (c.phase == game::GrannyPhase::Chasing) house.Granny().HitByCat();
    house.Step();
    ASSERT_EQ(house.Phase(), c.phase) << c.what;

    const std::vector<engine::DebugLines::Segment> segments = OneFrameOfTheView(house);
    const engine::Color color = game::GrannyMechanics::PhaseColor(c.phase);
    const Vec3 feet = house.GrannyNode().GetTransform().Position();
    int overHead = 0;
    bool toTarget = false;
    Vec3 target = noise;
    if (std::string(c.target) == "cat") target = house.Cat().GetTransform().Position();
    if (std::string(c.target) == "point") {
        const game::GrannyStory& granny = house.Granny();
        target = granny.walkPoints[static_cast<std::size_t>(granny.actionNumber)]->GetTransform().Position();
    }
    for (const engine::DebugLines::Segment& s : segments) {
        if (!SameColor(s.color, color)) continue;
        if (s.from.y > feet.y + 1.6f && s.to.y > feet.y + 1.6f &&
            glm::distance(Vec3{s.from.x, 0.0f, s.from.z}, Vec3{feet.x, 0.0f, feet.z}) < 0.3f)
            ++overHead;
        if (glm::distance(s.to, target) < 0.05f) toTarget = true;
    }
    EXPECT_GE(overHead, 12) << c.what << ": the box over her head (and its post) in the phase's colour";
    EXPECT_TRUE(toTarget) << c.what << ": the line to what she is after";
}

INSTANTIATE_TEST_SUITE_P(
    Phases, StoryGrannyView,
    ::testing::Values(ViewCase{"walking her routine", game::GrannyPhase::Routine, "point"},
                      ViewCase{"going to a noise", game::GrannyPhase::Investigating, "noise"},
                      ViewCase{"after the cat", game::GrannyPhase::Chasing, "cat"}),
    [](const ::testing::TestParamInfo<ViewCase>& param) {
        return std::string(game::GrannyPhaseName(param.param.phase));
    });

// The phases' colours are told apart at a glance: no two alike.
TEST(StoryGrannyView, NoTwoPhasesShareAColour) {
    const std::vector<std::string>& names = game::GrannyPhaseNames();
    for (std::size_t a = 0; a < names.size(); ++a) {
        for (std::size_t b = a + 1; b < names.size(); ++b) {
            EXPECT_FALSE(SameColor(game::GrannyMechanics::PhaseColor(static_cast<game::GrannyPhase>(a)),
                                   game::GrannyMechanics::PhaseColor(static_cast<game::GrannyPhase>(b))))
                << names[a] << " and " << names[b];
        }
    }
}

}  // namespace
}  // namespace story_test
