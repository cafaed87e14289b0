// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "tests/nav/NavTestScene.h"
#include "tests/support/SceneFixture.h"

using engine::Vec3;
using namespace nav_test;

namespace {

// Drives navigation agents through a small room with a wall, stepping a scene fixture and
// comparing node positions with where the agents should be. The tests follow one agent through
// walking, arriving, turning, being held and being moved by code, then put two agents in each
// other's way. Many of them share this builder, whose agent starts at (-4, 0, 0) with speed 3 and
// stopping distance 1, and the distances and times they expect follow from those numbers. A
// destination is set first and the fixture stepped afterwards, since the path is only worked out
// during a step.
void BuildWithAgent(engine::Scene& scene) {
    BuildRoomWithWall(scene);
    auto& agent = AddAgent(scene, "Granny", Vec3{-4.0f, 0.0f, 0.0f});
    agent.speed = 3.0f;
    agent.stoppingDistance = 1.0f;
}

// Returns a copy, so a position kept from before a step can be compared with a later one.
Vec3 PositionOf(testing_support::SceneFixture& fixture, const char* path) {
    return fixture.Find(path)->GetTransform().Position();
}

}  // namespace

TEST(NavAgent, ArrivesWithinItsStoppingDistanceWithTheRemainingDistanceFalling) {
    testing_support::SceneFixture fixture(BuildWithAgent);
    auto& agent = *fixture.Find<engine::NavAgent>("/Granny");
    ASSERT_TRUE(agent.SetDestination(Vec3{4.0f, 0.0f, 0.0f}));
    // Setting a destination only queues the path; the step below resolves it.
    EXPECT_TRUE(agent.PathPending());

    fixture.Step();
    EXPECT_FALSE(agent.PathPending());
    EXPECT_TRUE(agent.HasPath());
    float previous = agent.RemainingDistance();
    EXPECT_GT(previous, 14.0f)
        << "the remaining distance is along the path around the wall, not the 8 m across";

    int falls = 0;
    // The bound of 900 frames, 15 s at 60 a second, ends the loop if the agent never arrives. At 3
    // units/s the way takes roughly 5 s.
    for (int frame = 0; frame < 60 * 15 && agent.RemainingDistance() > agent.stoppingDistance; ++frame) {
        fixture.Step();
        // Compares every 15th frame, at 14, 29, 44 and so on. A quarter second at full speed
        // covers about 0.75 units, so the fall is clear of small frame-to-frame wobble.
        if (frame % 15 == 14) {
            EXPECT_LT(agent.RemainingDistance(), previous) << "frame " << frame;
            previous = agent.RemainingDistance();
            ++falls;
        }
    }
    // Guards against a loop that ended too early to prove anything: 11 falls need at least 165
    // frames of walking.
    EXPECT_GT(falls, 10);
    // Leaves time to brake, so the checks below see the agent at rest.
    fixture.StepSeconds(1.0f);
    const float left = glm::distance(PositionOf(fixture, "/Granny"), Vec3{4.0f, 0.0f, 0.0f});
    EXPECT_LE(left, agent.stoppingDistance + 0.1f);
    EXPECT_GT(left, agent.stoppingDistance - 0.5f) << "it stops at the stopping distance, not on the spot";
    EXPECT_LE(agent.RemainingDistance(), agent.stoppingDistance + 0.1f);
    EXPECT_FALSE(agent.PathPending());
    EXPECT_NEAR(glm::length(agent.Velocity()), 0.0f, 1e-4f);
}

TEST(NavAgent, TurnsTowardItsMotion) {
    testing_support::SceneFixture fixture(BuildWithAgent);
    auto& agent = *fixture.Find<engine::NavAgent>("/Granny");
    // Straight along -z from the start. The goal is 9 units off and 2 s cover at most 6, so the
    // agent is still moving when its velocity is compared with its heading.
    agent.SetDestination(Vec3{-4.0f, 0.0f, -9.0f});
    fixture.StepSeconds(2.0f);
    const Vec3 forward = fixture.Find("/Granny")->GetTransform().Forward();
    EXPECT_GT(glm::dot(forward, engine::SafeNormalize(agent.Velocity())), 0.95f);
    EXPECT_LT(forward.z, -0.9f);
}

// The two ways to hold an agent, run through the same test: the stop flag keeps the path, while
// disabling drops it.
struct HoldCase {
    const char* what;
    bool disable;  // else stop
};

class HeldAgents : public testing::TestWithParam<HoldCase> {};

TEST_P(HeldAgents, DoNotMove) {
    const HoldCase c = GetParam();
    testing_support::SceneFixture fixture(BuildWithAgent);
    auto& agent = *fixture.Find<engine::NavAgent>("/Granny");
    agent.SetDestination(Vec3{-4.0f, 0.0f, -8.0f});
    fixture.StepSeconds(0.5f);
    const Vec3 walking = PositionOf(fixture, "/Granny");
    // Makes sure the agent was really under way; otherwise standing still afterwards would show
    // nothing.
    ASSERT_GT(glm::distance(walking, Vec3{-4.0f, 0.0f, 0.0f}), 0.5f);

    if (c.disable) {
        agent.SetEnabled(false);
    } else {
        agent.isStopped = true;
    }
    // The reference position is taken one step after the hold, and from there on the position must
    // stay exactly equal.
    fixture.Step();
    const Vec3 held = PositionOf(fixture, "/Granny");
    fixture.StepSeconds(1.0f);
    EXPECT_EQ(PositionOf(fixture, "/Granny"), held) << c.what;

    if (c.disable) {
        // Disabling drops the path and lifts the stop: enabled again it stands until given a destination.
        agent.SetEnabled(true);
        // Sets the flag just before disabling, to show that disabling clears it.
        agent.isStopped = true;
        agent.SetEnabled(false);
        EXPECT_FALSE(agent.isStopped);
        agent.SetEnabled(true);
        EXPECT_FALSE(agent.HasPath());
        fixture.StepSeconds(0.5f);
        EXPECT_EQ(PositionOf(fixture, "/Granny"), held);
        agent.SetDestination(Vec3{-4.0f, 0.0f, -8.0f});
    } else {
        // No new destination here: clearing the flag alone must let the agent carry on along the
        // path it kept.
        agent.isStopped = false;
    }
    fixture.StepSeconds(1.0f);
    EXPECT_GT(glm::distance(PositionOf(fixture, "/Granny"), held), 1.0f) << c.what << ": it walks on";
}

INSTANTIATE_TEST_SUITE_P(Nav, HeldAgents,
                         testing::Values(HoldCase{"stopped", false}, HoldCase{"disabled", true}));

// The two agents swap places along one line, so they meet head-on and have to steer around each
// other. Their radii add up to 0.8, and the closest approach may dip below that by less than 0.2.
TEST(NavAgent, AgentsCrossingKeepApart) {
    testing_support::SceneFixture fixture([](engine::Scene& scene) {
        BuildRoomWithWall(scene);
        AddAgent(scene, "A", Vec3{3.0f, 0.0f, 0.0f}).radius = 0.4f;
        AddAgent(scene, "B", Vec3{8.0f, 0.0f, 0.0f}).radius = 0.4f;
    });
    fixture.Find<engine::NavAgent>("/A")->SetDestination(Vec3{8.0f, 0.0f, 0.0f});
    fixture.Find<engine::NavAgent>("/B")->SetDestination(Vec3{3.0f, 0.0f, 0.0f});
    float closest = 1e9f;
    for (int frame = 0; frame < 60 * 5; ++frame) {
        fixture.Step();
        // Sampled after every step, since the closest moment is brief and the end positions would
        // not show it.
        closest = std::min(closest, glm::distance(PositionOf(fixture, "/A"), PositionOf(fixture, "/B")));
    }
    EXPECT_GT(closest, 0.6f);
    EXPECT_LT(glm::distance(PositionOf(fixture, "/A"), Vec3{8.0f, 0.0f, 0.0f}), 0.5f);
    EXPECT_LT(glm::distance(PositionOf(fixture, "/B"), Vec3{3.0f, 0.0f, 0.0f}), 0.5f);
}

TEST(NavAgent, CodeMovingTheNodeMovesTheAgentAndWarpSnapsToTheMesh) {
    testing_support::SceneFixture fixture(BuildWithAgent);
    auto& agent = *fixture.Find<engine::NavAgent>("/Granny");
    // Writes the transform directly, bypassing the agent. The next step must take over the new
    // place rather than pull the node back to the old one.
    fixture.Find("/Granny")->GetTransform().SetPosition(Vec3{5.0f, 0.0f, 5.0f});
    fixture.Step();
    EXPECT_NEAR(glm::distance(PositionOf(fixture, "/Granny"), Vec3{5.0f, 0.0f, 5.0f}), 0.0f, 0.15f);

    // The target is 1 unit above the floor; the warp must bring the node down to the mesh.
    ASSERT_TRUE(agent.Warp(Vec3{-5.0f, 1.0f, -5.0f}));
    EXPECT_NEAR(PositionOf(fixture, "/Granny").y, 0.0f, 0.15f);
    agent.SetDestination(Vec3{-5.0f, 0.0f, -2.0f});
    fixture.StepSeconds(2.0f);
    // The goal is 3 units away and the agent halts about 1 short of it, hence the bound of 1.1.
    EXPECT_LT(glm::distance(PositionOf(fixture, "/Granny"), Vec3{-5.0f, 0.0f, -2.0f}), 1.1f);
}

namespace {
struct MoveCase {
    const char* what;
    Vec3 offset;   // from the agent at (-4, 0, 0); the wall's near face is at x -0.2, the floor ends at x -10
    Vec3 reached;  // where the agent ends (the mesh keeps about 0.4 clear of the wall and the floor's edge,
                   // to a cell of 0.1)
};
class AgentMoves : public testing::TestWithParam<MoveCase> {};
}  // namespace

// A move by code along the mesh (as an animation's root motion or target match makes) goes as far as the
// surface lets it: the wall and the floor's edge stop it, and it slides along them.
TEST_P(AgentMoves, GoAlongTheSurfaceAndStopAtItsEdges) {
    const MoveCase& c = GetParam();
    testing_support::SceneFixture fixture(BuildWithAgent);
    auto& agent = *fixture.Find<engine::NavAgent>("/Granny");
    fixture.Step();
    agent.Move(c.offset);
    // Read before any step, because Move shifts the node at once.
    const Vec3 moved = PositionOf(fixture, "/Granny");
    EXPECT_LT(glm::distance(moved, c.reached), 0.1f) << c.what << ": at " << moved.x << ", " << moved.z;
    fixture.Step();
    EXPECT_LT(glm::distance(PositionOf(fixture, "/Granny"), moved), 1e-4f)
        << c.what << ": the agent stays where the move took it";
}

// The wall case asks for x -4 + 6 = 2 but ends at -0.2 - 0.4 = -0.6. The slanting case stops at
// the same x yet keeps its full 2 along z, which is the slide.
INSTANTIATE_TEST_SUITE_P(
    Nav, AgentMoves,
    testing::Values(MoveCase{"in the open", Vec3{1.0f, 0.0f, 1.5f}, Vec3{-3.0f, 0.0f, 1.5f}},
                    MoveCase{"into the wall", Vec3{6.0f, 0.0f, 0.0f}, Vec3{-0.6f, 0.0f, 0.0f}},
                    MoveCase{"slanting at the wall", Vec3{6.0f, 0.0f, 2.0f}, Vec3{-0.6f, 0.0f, 2.0f}},
                    MoveCase{"off the floor", Vec3{-8.0f, 0.0f, 0.0f}, Vec3{-9.55f, 0.0f, 0.0f}}),
    [](const testing::TestParamInfo<MoveCase>& param) {
        // GoogleTest does not accept spaces in parameter names, so "in the open" becomes
        // in_the_open.
        std::string name = param.param.what;
        for (char& ch : name) {
            if (ch == ' ') ch = '_';
        }
        return name;
    });

TEST(NavAgent, AMoveKeepsItsWayToTheDestination) {
    testing_support::SceneFixture fixture(BuildWithAgent);
    auto& agent = *fixture.Find<engine::NavAgent>("/Granny");
    // Replaces the builder's stopping distance of 1, which would halt the agent too far out for
    // the 0.2 check at the end.
    agent.stoppingDistance = 0.1f;
    agent.SetDestination(Vec3{-4.0f, 0.0f, -8.0f});
    fixture.StepSeconds(0.5f);
    // A sidestep in mid-walk: the path must survive it and still lead to the same destination.
    agent.Move(Vec3{-1.0f, 0.0f, 0.0f});
    EXPECT_TRUE(agent.HasPath());
    fixture.StepSeconds(4.0f);
    EXPECT_LT(glm::distance(PositionOf(fixture, "/Granny"), Vec3{-4.0f, 0.0f, -8.0f}), 0.2f);
}

// A walker heads for a spot short of another agent that stands in line beyond it, as the granny walks up to a
// chair with the rival sitting behind it: the stander, however it stands, must not hold the walker off its
// destination. Pushing apart is for agents that touch, not for one standing a few strides ahead.
struct StanderCase {
    const char* what;
    float gap;  // from the walker's destination on to the stander
    // Idle was never given a destination, Arrived walked to its place and finished there, and
    // Stopped has only its stop flag set.
    enum class Stance { Idle, Arrived, Stopped } stance;
};

class WalkerPastAStander : public testing::TestWithParam<StanderCase> {};

TEST_P(WalkerPastAStander, ReachesItsDestination) {
    const StanderCase c = GetParam();
    const Vec3 start{3.0f, 0.0f, -5.0f};
    const Vec3 destination{6.0f, 0.0f, -5.0f};
    const Vec3 standing = destination + Vec3{c.gap, 0.0f, 0.0f};
    testing_support::SceneFixture fixture([&](engine::Scene& scene) {
        BuildRoomWithWall(scene);
        auto& walker = AddAgent(scene, "Walker", start);
        walker.radius = 0.28f;
        walker.speed = 0.9f;
        walker.acceleration = 4.0f;
        walker.stoppingDistance = 0.1f;
        // The arriving stander starts 1 unit to the side, so it has a real walk to complete before
        // the walker sets off.
        auto& stander =
            AddAgent(scene, "Stander",
                     c.stance == StanderCase::Stance::Arrived ? standing - Vec3{0.0f, 0.0f, 1.0f} : standing);
        stander.radius = 0.18f;
        stander.speed = 0.8f;
        stander.acceleration = 6.0f;
        stander.stoppingDistance = 0.05f;
    });
    auto& walker = *fixture.Find<engine::NavAgent>("/Walker");
    auto& stander = *fixture.Find<engine::NavAgent>("/Stander");
    if (c.stance == StanderCase::Stance::Arrived) {
        stander.SetDestination(standing);
        // 1 unit at 0.8 units/s takes about 1.25 s plus speeding up and braking, so 3 s are
        // enough.
        fixture.StepSeconds(3.0f);
        ASSERT_LT(glm::distance(PositionOf(fixture, "/Stander"), standing), 0.1f) << c.what;
    }
    if (c.stance == StanderCase::Stance::Stopped) stander.isStopped = true;

    walker.SetDestination(destination);
    // 3 units at 0.9 units/s: a little over 3 s on a free floor.
    float seconds = 0.0f;
    // Ends on arrival or after 8 s, more than twice the free walking time. The 0.2 margin leaves
    // room for the walker's stopping distance of 0.1.
    while (seconds < 8.0f && glm::distance(PositionOf(fixture, "/Walker"), destination) > 0.2f) {
        fixture.Step();
        seconds += static_cast<float>(testing_support::SceneFixture::kStep);
    }
    EXPECT_LE(glm::distance(PositionOf(fixture, "/Walker"), destination), 0.2f)
        << c.what << ": held at " << PositionOf(fixture, "/Walker").x << " after " << seconds << " s";
}

// The radii add up to 0.28 + 0.18 = 0.46, so even at the smallest gap of 0.9 the two do not touch
// when the walker is at its destination.
INSTANTIATE_TEST_SUITE_P(
    Nav, WalkerPastAStander,
    testing::Values(StanderCase{"an idle agent 0.9 on", 0.9f, StanderCase::Stance::Idle},
                    StanderCase{"an idle agent 2 on", 2.0f, StanderCase::Stance::Idle},
                    StanderCase{"an agent that arrived 0.9 on", 0.9f, StanderCase::Stance::Arrived},
                    StanderCase{"a stopped agent 0.9 on", 0.9f, StanderCase::Stance::Stopped},
                    StanderCase{"a stopped agent 1.5 on", 1.5f, StanderCase::Stance::Stopped}));
