// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/Animator.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMeshSettings.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterMover.h"
#include "tests/anim/HumanoidRig.h"
#include "tests/support/SceneFixture.h"

using engine::Animator;
using engine::HumanBone;
using engine::MatchTargetWeightMask;
using engine::Vec3;
using testing_support::BuildHumanoid;
using testing_support::SceneFixture;

namespace {
// Runs an animated humanoid through target matches, where the animator carries the whole character
// so that one bone lands on a world position while the state plays from one normalized time to
// another. The first tests share a scene that holds little but the character; the later ones put
// her in a room, on an agent or a mover, with or without a wall. The order is the same throughout:
// start a state, ask for the match, step the scene, then read the bone and the root. A match can
// end for several reasons, so some tests also check the state's time to tell a finished window
// from a dropped match.
struct Matching : ::testing::Test {
    // Declared before the two references below: members are initialised in this order, and both
    // references look into this scene.
    SceneFixture scene{[](engine::Scene& s) { BuildHumanoid(s, "Granny", {1.0f, 0.0f, 2.0f}); }};
    Animator& animator = *scene.Find<Animator>("/Granny");
    engine::Node& granny = *scene.Find("/Granny");

    // Steps until the match ends (at most `seconds`), asking for it every frame as game code does.
    void StepMatching(Vec3 goal, engine::Quat rotation, HumanBone bone, MatchTargetWeightMask mask,
                      float start, float end, float seconds = 3.0f) {
        // Returns straight after the step that ended the match, so the caller reads the bone in
        // that frame's pose, before the animation carries it on. Running out of time returns
        // silently, which is why a caller has to check the outcome itself.
        for (float t = 0.0f; t < seconds; t += SceneFixture::kStep) {
            animator.MatchTarget(goal, rotation, bone, mask, start, end);
            scene.Step();
            if (!animator.IsMatchingTarget()) return;
        }
    }
};
}  // namespace

TEST_F(Matching, TheBoneReachesTheGoalWithinACentimetreAtTheWindowsEnd) {
    animator.Play("Sitting");  // held, 1.5 s: the hips sink and move back
    const Vec3 goal{1.6f, 0.12f, 2.45f};
    // On a state of 1.5 s the window from 0.5 to 0.6 runs from 0.75 s to 0.9 s, well inside the
    // three second limit.
    StepMatching(goal, engine::kIdentity, HumanBone::RightFoot, {Vec3{1.0f}, 0.0f}, 0.5f, 0.6f);
    EXPECT_FALSE(animator.IsMatchingTarget());
    // No match running is also what a match that never began would report. The time shows that the
    // window was really played through.
    EXPECT_GE(animator.GetCurrentStateInfo().normalizedTime, 0.6f);
    EXPECT_LT(glm::distance(animator.GetBoneTransform(HumanBone::RightFoot)->Position(), goal), 0.01f);
}

TEST_F(Matching, PerAxisWeightsLeaveTheOtherAxesAlone) {
    animator.Play("Hit");  // the strike: the right arm swings down over 0.4 to 0.55
    // A height of 5 is far above her reach. With a weight of 0 on y it must have no effect; if it
    // leaked in, the root would be lifted off the ground and the last check would see it.
    const Vec3 goal{0.4f, 5.0f, 2.9f};
    StepMatching(goal, engine::kIdentity, HumanBone::RightHand, {Vec3{1.0f, 0.0f, 1.0f}, 0.0f}, 0.4f, 0.54f);
    const Vec3 hand = animator.GetBoneTransform(HumanBone::RightHand)->Position();
    // Both points are flattened to y 0, so the hand's distance from the unreachable height does
    // not count.
    EXPECT_LT(glm::distance(Vec3(hand.x, 0.0f, hand.z), Vec3(goal.x, 0.0f, goal.z)), 0.01f);
    EXPECT_FLOAT_EQ(granny.GetTransform().Position().y, 0.0f) << "the height was not matched";
}

TEST_F(Matching, TheRotationWeightTurnsTheBoneToTheGoalRotation) {
    animator.Play("Sitting");
    const engine::Quat turned = engine::EulerDegrees(0.0f, 60.0f, 0.0f);
    const Vec3 goal{1.3f, 0.1f, 2.2f};
    // The only match here with a rotation weight above 0; the others pass the identity with weight
    // 0, so their rotation is ignored.
    StepMatching(goal, turned, HumanBone::RightFoot, {Vec3{1.0f}, 1.0f}, 0.2f, 0.5f);
    const engine::Transform& foot = *animator.GetBoneTransform(HumanBone::RightFoot);
    EXPECT_LT(engine::AngleBetween(foot.Rotation(), turned), 0.5f);
    // Position and rotation are read in the same frame, since a turn that swung the foot off its
    // goal would still pass the angle check.
    EXPECT_LT(glm::distance(foot.Position(), goal), 0.01f);
}

TEST_F(Matching, AMatchRunsOverItsWindowOnlyAndIgnoresRepeatedCalls) {
    animator.Play("Hit");
    const Vec3 start = granny.GetTransform().Position();
    // Called once and not through StepMatching, so the test can look at the root before the window
    // opens.
    animator.MatchTarget({3.0f, 0.0f, 2.0f}, engine::kIdentity, HumanBone::RightHand,
                         {Vec3{1.0f, 0.0f, 1.0f}, 0.0f}, 0.4f, 0.54f);
    // The two waits fit the length of the state: 0.3 s has to fall before 0.4 of it and 0.6 s
    // after 0.54, which holds for a length between about 0.75 s and 1.1 s. Retiming the state
    // means changing these waits.
    scene.StepSeconds(0.3f);
    EXPECT_TRUE(animator.IsMatchingTarget());
    EXPECT_EQ(granny.GetTransform().Position(), start) << "nothing moves before the window";
    // A different goal asked for during the match changes nothing.
    animator.MatchTarget({-3.0f, 0.0f, 2.0f}, engine::kIdentity, HumanBone::RightHand,
                         {Vec3{1.0f, 0.0f, 1.0f}, 0.0f}, 0.4f, 0.54f);
    scene.StepSeconds(0.3f);
    EXPECT_FALSE(animator.IsMatchingTarget());
    // The two goals lie at x 3 and x -3, so even this wide tolerance tells which one was followed.
    // It is wide because the state plays on for some frames after the window.
    EXPECT_NEAR(animator.GetBoneTransform(HumanBone::RightHand)->Position().x, 3.0f, 0.2f);
}

TEST_F(Matching, AStateChangeEndsTheMatch) {
    animator.Play("Hit");
    animator.MatchTarget({3.0f, 0.0f, 2.0f}, engine::kIdentity, HumanBone::RightHand, {Vec3{1.0f}, 0.0f},
                         0.4f, 0.54f);
    // Only one frame passes before the change of state, so the window cannot have run out by
    // itself and the match can only end because of the change.
    scene.Step();
    animator.Play("Idle");
    scene.Step();
    EXPECT_FALSE(animator.IsMatchingTarget());
}

TEST_F(Matching, ALoopingStatePastTheWindowMatchesInItsNextLoop) {
    animator.SetFloat("Speed", 1.0f);
    // Starts at 0.7, already past the window of 0.2 to 0.5, so the match has to wait for the next
    // loop. With a loop of one second, 0.4 s leads to 1.1, before the window at 1.2, and another
    // 0.45 s to 1.55, just past its end at 1.5.
    animator.Play("Walk", 0, 0.7f);
    animator.MatchTarget({1.0f, 0.0f, 4.0f}, engine::kIdentity, HumanBone::LeftFoot,
                         {Vec3{1.0f, 0.0f, 1.0f}, 0.0f}, 0.2f, 0.5f);
    EXPECT_TRUE(animator.IsMatchingTarget());
    scene.StepSeconds(0.4f);  // into the next loop, before its window
    EXPECT_TRUE(animator.IsMatchingTarget());
    scene.StepSeconds(0.45f);
    EXPECT_FALSE(animator.IsMatchingTarget());
    const Vec3 foot = animator.GetBoneTransform(HumanBone::LeftFoot)->Position();
    EXPECT_LT(glm::distance(Vec3(foot.x, 0.0f, foot.z), Vec3(1.0f, 0.0f, 4.0f)), 0.3f)
        << "the walk goes on after the window, the foot stays near the goal";
}

TEST_F(Matching, NoMatchStartsDuringACrossFade) {
    animator.SetTrigger("Jump");
    scene.Step();
    // Stops the test if no cross-fade is running, as the refusal checked below would then prove
    // nothing.
    ASSERT_TRUE(animator.IsInTransition());
    // The window covers the whole state, so the match cannot be turned down because its window has
    // passed.
    animator.MatchTarget({3.0f, 0.0f, 2.0f}, engine::kIdentity, HumanBone::RightHand, {Vec3{1.0f}, 0.0f},
                         0.0f, 1.0f);
    EXPECT_FALSE(animator.IsMatchingTarget());
}

namespace {
// What carries the matched character through the world.
enum class Body { Agent, Mover };
struct WorldMatchCase {
    // Becomes part of the test's name, so it has to be unique and made of letters, digits and
    // underscores.
    const char* what;
    Body body;
    bool wall;  // a wall across her way, between her and the goal
};
class MatchingInTheWorld : public ::testing::TestWithParam<WorldMatchCase> {};

constexpr float kWallNear = 1.3f;  // z of the wall's near face; she stands at the origin facing +z

void BuildRoom(engine::Scene& s, const WorldMatchCase& c) {
    auto box = [&](const char* name, Vec3 position, Vec3 size) {
        engine::Node& node = s.CreateNode(name);
        node.GetTransform().SetPosition(position);
        node.AddComponent<engine::BoxCollider>().size = size;
    };
    // One unit thick and centred at -0.5, which puts its top at y 0, where she stands.
    box("Floor", {0.0f, -0.5f, 0.0f}, {12.0f, 1.0f, 12.0f});
    // Centred 0.1 behind the near face and 0.2 deep, so it fills z 1.3 to 1.5. The goal at z 2.6
    // lies beyond it.
    if (c.wall) box("Wall", {0.0f, 1.0f, kWallNear + 0.1f}, {10.0f, 2.0f, 0.2f});
    auto& nav = s.CreateNode("Navigation").AddComponent<engine::NavMeshSettings>();
    // The same 0.3 as the agent's and the mover's radius, so the check on the distance to the wall
    // can use one number for both bodies.
    nav.agentRadius = 0.3f;
    nav.cellSize = 0.1f;
    engine::Node& granny = BuildHumanoid(s, "Granny", {0.0f, 0.0f, 0.0f});
    if (c.body == Body::Agent) {
        granny.AddComponent<engine::NavAgent>().radius = 0.3f;
    } else {
        auto& mover = granny.AddComponent<engine::CharacterMover>();
        mover.radius = 0.3f;
        mover.height = 1.7f;
        // A height of 1.7 around 0.86 spans 0.01 to 1.71, which keeps the lower end a centimetre
        // above the floor.
        mover.center = {0.0f, 0.86f, 0.0f};
    }
}
}  // namespace

// The match moves the character the way its body moves: an agent along the navigation mesh, a mover with
// collide and slide. In the open the hand still reaches the goal; a wall in the way stops the lunge.
TEST_P(MatchingInTheWorld, TheLungeNeverCrossesAWallAndReachesTheGoalInTheOpen) {
    const WorldMatchCase& c = GetParam();
    SceneFixture scene{[&](engine::Scene& s) { BuildRoom(s, c); }};
    Animator& animator = *scene.Find<Animator>("/Granny");
    engine::Transform& root = scene.Find("/Granny")->GetTransform();
    scene.Step();
    animator.Play("Hit");
    const Vec3 goal{0.3f, 0.0f, 2.6f};
    float farthest = root.Position().z;
    for (float t = 0.0f; t < 1.0f; t += SceneFixture::kStep) {
        animator.MatchTarget(goal, engine::kIdentity, HumanBone::RightHand, {Vec3{1.0f, 0.0f, 1.0f}, 0.0f},
                             0.4f, 0.54f);
        scene.Step();
        // Keeps the farthest point over all frames: a root that went through the wall and came
        // back would look right at the end. It is taken before the break so that the last frame
        // counts too.
        farthest = std::max(farthest, root.Position().z);
        if (!animator.IsMatchingTarget()) break;
    }
    // The loop also ends after a second or when a match is dropped. The positions below mean
    // something only once the window has been played.
    ASSERT_GE(animator.GetCurrentStateInfo().normalizedTime, 0.54f) << c.what << ": the window has run";
    const Vec3 hand = animator.GetBoneTransform(HumanBone::RightHand)->Position();
    if (c.wall) {
        // The root is the middle of the body, so its radius of 0.3 is added to get her front. The
        // root may reach about z 1.03, which allows 0.03 of overlap.
        EXPECT_LT(farthest + 0.3f, kWallNear + 0.03f) << c.what << ": her body stays in front of the wall";
        // Without a lower bound, a character that never moved would pass as stopped by the wall.
        EXPECT_GT(farthest, 0.7f) << c.what << ": she still lunged up to the wall";
    } else {
        // 1.5 is where the wall's far face stands in the other cases, so this lunge covers ground
        // that the wall would deny her.
        EXPECT_GT(farthest, 1.5f) << c.what << ": she lunged";
        EXPECT_LT(glm::distance(Vec3(hand.x, 0.0f, hand.z), Vec3(goal.x, 0.0f, goal.z)), 0.02f) << c.what;
    }
    if (c.body == Body::Agent) {
        // The small search distance matters: a wide one would find the mesh near a root that had
        // left it.
        const auto onMesh =
            scene.GetScene().System<engine::NavMeshSystem>().SamplePosition(root.Position(), 0.05f);
        EXPECT_TRUE(onMesh.has_value()) << c.what << ": she stands on the mesh";
    }
}

INSTANTIATE_TEST_SUITE_P(Bodies, MatchingInTheWorld,
                         ::testing::Values(WorldMatchCase{"agent_in_the_open", Body::Agent, false},
                                           WorldMatchCase{"agent_before_a_wall", Body::Agent, true},
                                           WorldMatchCase{"mover_in_the_open", Body::Mover, false},
                                           WorldMatchCase{"mover_before_a_wall", Body::Mover, true}),
                         [](const ::testing::TestParamInfo<WorldMatchCase>& param) {
                             return std::string(param.param.what);
                         });
