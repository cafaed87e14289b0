// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/scene/ComponentRegistry.h"
#include "tests/anim/HumanoidRig.h"
#include "tests/support/SceneFixture.h"

using engine::Animator;
using engine::Vec3;
using testing_support::BuildHumanoid;
using testing_support::SceneFixture;

namespace {
// Counts the clip events it receives.
class StepCounter final : public engine::Component {
public:
    int footsteps = 0;
    int landings = 0;
    void PlayFootstepSound() { ++footsteps; }
    void Landed() { ++landings; }
    // The names here are what a clip's event gives as its call; an event naming another operation
    // would not reach these counters. The static table is built once, on first use.
    static const engine::FieldTable& Fields() {
        static const engine::FieldTable table =
            engine::FieldTable::Of<StepCounter>()
                .Operation("PlayFootstepSound", &StepCounter::PlayFootstepSound)
                .Operation("Landed", &StepCounter::Landed)
                .Build();
        return table;
    }
};

// Two held poses of the right upper arm (0 and 90 degrees about y) and a step-keyed swing of the head.
void PutPoseClips() {
    // With a single key at time 0 the pose is the same at any time in the clip, which lets a test
    // read the blend factor straight from the angle.
    testing_support::ClipFromText("tests/arm_rest", R"({"length": 1,
        "bones": {"RightUpperArm": {"rotation": [{"time": 0, "value": [0, 0, 0]}]}}})");
    testing_support::ClipFromText("tests/arm_turned", R"({"length": 1,
        "bones": {"RightUpperArm": {"rotation": [{"time": 0, "value": [0, 90, 0]}]},
                  "Hips": {"position": [{"time": 0, "value": [0, 0.5, 0]}, {"time": 1, "value": [0, 1.5, 0]}]}}})");
    testing_support::ClipFromText("tests/head_steps", R"({"length": 1, "interpolation": "step",
        "bones": {"Head": {"rotation": [{"time": 0, "value": [0, 0, 0]}, {"time": 0.5, "value": [0, 40, 0]}]}}})");
    // Rest is listed first and is the state the animator starts in. The one-second fade makes
    // elapsed seconds equal to blend progress.
    testing_support::ControllerFromText("tests/poses", R"({
        "parameters": [{"name": "Turn", "type": "trigger"}],
        "layers": [{"states": [{"name": "Rest", "clip": "tests/arm_rest"}, {"name": "Turned", "clip": "tests/arm_turned"},
                               {"name": "Steps", "clip": "tests/head_steps"}],
                    "transitions": [{"from": "Rest", "to": "Turned", "conditions": [{"parameter": "Turn", "mode": "if"}],
                                     "duration": 1.0}]}]})");
}

// Rotates the forward axis by the local rotation and measures its signed angle about up, in
// degrees; a key of [0, 90, 0] gives 90. Being local, it leaves out the parents' turns.
float YawOf(const engine::Transform& t) {
    return engine::SignedAngle(engine::kForward, t.LocalRotation() * engine::kForward, engine::kUp);
}
}  // namespace

TEST(AnimatorPose, RotationKeysAreInterpolatedOnTheShortWay) {
    SceneFixture scene([](engine::Scene& s) { BuildHumanoid(s, "Cat", {0.0f, 0.0f, 0.0f}); });
    auto& animator = *scene.Find<Animator>("/Cat");
    // Walk returns to Idle when Speed is low, so Speed is raised before Play.
    animator.SetFloat("Speed", 1.0f);
    animator.Play("Walk");  // the left thigh swings from -25 to 25 degrees about x over half a second
    scene.StepSeconds(0.125f);
    const engine::Transform& thigh = scene.Find("/Cat/Hips/LeftUpperLeg")->GetTransform();
    const Vec3 down = thigh.LocalRotation() * Vec3{0.0f, -1.0f, 0.0f};
    // Reading the time back avoids assuming where the last frame fell: at exactly 0.125 the swing
    // would be -25 + 12.5 = -12.5 degrees and the hips 0.965 high.
    const float t = animator.GetCurrentStateInfo().normalizedTime;  // one loop is one second
    EXPECT_NEAR(engine::SignedAngle(Vec3{0.0f, -1.0f, 0.0f}, down, engine::kRight), -25.0f + 100.0f * t,
                0.3f);
    EXPECT_NEAR(scene.Find("/Cat/Hips")->GetTransform().LocalPosition().y, 0.95f + 0.12f * t, 1e-4f);
}

TEST(AnimatorPose, StepKeysHoldUntilTheNextKey) {
    PutPoseClips();
    SceneFixture scene([](engine::Scene& s) { BuildHumanoid(s, "Cat", {0.0f, 0.0f, 0.0f}, "tests/poses"); });
    auto& animator = *scene.Find<Animator>("/Cat");
    animator.Play("Steps");
    const engine::Transform& head = scene.Find("/Cat/Hips/Spine/Chest/Neck/Head")->GetTransform();
    // Just short of the key at 0.5; linear interpolation would already show 0.45 / 0.5 * 40 = 36
    // degrees.
    scene.StepSeconds(0.45f);
    EXPECT_NEAR(YawOf(head), 0.0f, 0.01f);
    scene.StepSeconds(0.1f);
    EXPECT_NEAR(YawOf(head), 40.0f, 0.01f);
}

TEST(AnimatorPose, ACrossFadeBlendsTheTwoPosesByItsProgress) {
    PutPoseClips();
    SceneFixture scene([](engine::Scene& s) { BuildHumanoid(s, "Cat", {0.0f, 0.0f, 0.0f}, "tests/poses"); });
    auto& animator = *scene.Find<Animator>("/Cat");
    const engine::Transform& arm = scene.Find("/Cat/Hips/Spine/Chest/RightUpperArm")->GetTransform();
    const engine::Transform& hips = scene.Find("/Cat/Hips")->GetTransform();
    animator.SetTrigger("Turn");
    // Half of the one-second fade: the arm is half way from 0 to 90, and Turned's own hip track
    // stands at 1.0 after half a second.
    scene.StepSeconds(0.5f);
    ASSERT_TRUE(animator.IsInTransition());
    EXPECT_NEAR(YawOf(arm), 45.0f, 1.5f);
    // The hips are not in the first clip: they blend from their rest height toward the second clip's.
    EXPECT_NEAR(hips.LocalPosition().y, 0.5f * 0.95f + 0.5f * 1.0f, 0.02f);
    scene.StepSeconds(0.6f);
    EXPECT_NEAR(YawOf(arm), 90.0f, 0.01f);
}

TEST(AnimatorPose, ABoneAStateDoesNotAnimateGoesBackToItsRestPose) {
    PutPoseClips();
    SceneFixture scene([](engine::Scene& s) { BuildHumanoid(s, "Cat", {0.0f, 0.0f, 0.0f}, "tests/poses"); });
    auto& animator = *scene.Find<Animator>("/Cat");
    const engine::Transform& hips = scene.Find("/Cat/Hips")->GetTransform();
    // Starts where the hips are at 1.0, so one step lifts them above it; the rest height is 0.95.
    animator.Play("Turned", 0, 0.5f);
    scene.Step();
    EXPECT_GT(hips.LocalPosition().y, 1.0f);
    // Play switches without a cross-fade, so one step later the hips must be at exactly the rest
    // height.
    animator.Play("Rest");
    scene.Step();
    EXPECT_FLOAT_EQ(hips.LocalPosition().y, 0.95f);
}

TEST(AnimatorPose, ClipEventsCallTheNodesOperationsOncePerPass) {
    engine::ComponentRegistry::Add<StepCounter>("StepCounter");
    SceneFixture scene([](engine::Scene& s) {
        BuildHumanoid(s, "Granny", {0.0f, 0.0f, 0.0f}).AddComponent<StepCounter>();
    });
    auto& animator = *scene.Find<Animator>("/Granny");
    auto& counter = *scene.Find<StepCounter>("/Granny");
    animator.SetFloat("Speed", 1.0f);
    animator.Play("Walk");  // footsteps at 0 and 0.5 of each 1 s loop
    // 1.9 s covers the events at 0, 0.5, 1.0 and 1.5 and stops before the one at 2.0. The event at
    // time 0 counts too.
    scene.StepSeconds(1.9f);
    EXPECT_EQ(counter.footsteps, 4);

    animator.Play("Jump");  // held, "Landed" at its very end
    // Jump's 0.8 s end falls inside its own fade-out to Idle, which starts at 0.9 * 0.8 = 0.72 s
    // and lasts 0.1 s, so the event has to fire from a state that is fading out.
    scene.StepSeconds(0.85f);
    EXPECT_EQ(counter.landings, 1);
    scene.StepSeconds(0.5f);
    EXPECT_EQ(counter.landings, 1);
}

TEST(AnimatorPose, AnEventNobodyReceivesIsReportedOnce) {
    SceneFixture scene([](engine::Scene& s) { BuildHumanoid(s, "Granny", {0.0f, 0.0f, 0.0f}); });
    auto& animator = *scene.Find<Animator>("/Granny");
    animator.SetFloat("Speed", 1.0f);
    animator.Play("Walk");
    // Three loops raise the event several times with no component to take it, and one line must be
    // logged.
    scene.StepSeconds(3.0f);
    EXPECT_EQ(scene.Log().Count("calls \"PlayFootstepSound\""), 1);
}

TEST(AnimatorPose, RootMotionMovesTheCharacterAlongItsOwnForwardWhenAskedTo) {
    SceneFixture scene([](engine::Scene& s) {
        engine::Node& walker = BuildHumanoid(s, "Walker", {0.0f, 0.0f, 0.0f});
        walker.GetTransform().SetRotation(engine::EulerDegrees(0.0f, 90.0f, 0.0f));  // facing +x
        walker.GetComponent<Animator>()->applyRootMotion = true;
        // The same walk with applyRootMotion left at its default moves the pose and not the node.
        BuildHumanoid(s, "Stayer", {5.0f, 0.0f, 0.0f});
    });
    for (const char* name : {"/Walker", "/Stayer"}) {
        auto& animator = *scene.Find<Animator>(name);
        animator.SetFloat("Speed", 1.0f);
        animator.Play("Walk");  // 1.2 units a loop
    }
    // One and a half loops at 1.2 units make 1.8. The span crosses the loop's end, where the
    // motion must carry on rather than jump back.
    scene.StepSeconds(1.5f);
    const Vec3 walked = scene.Find("/Walker")->GetTransform().Position();
    EXPECT_NEAR(walked.x, 1.8f, 0.03f);
    EXPECT_NEAR(walked.z, 0.0f, 1e-3f);
    EXPECT_EQ(scene.Find("/Stayer")->GetTransform().Position(), (Vec3{5.0f, 0.0f, 0.0f}));
}

TEST(AnimatorPose, ALaterLayerOverridesOnlyItsOwnBonesByItsWeight) {
    // The wave turns the arm to 80 degrees and its layer weighs 0.5, so over a base yaw near 0 the
    // result is 40. The wave has no track for the legs, so the base layer's pose shows through
    // there.
    testing_support::ClipFromText("tests/wave", R"({"length": 1,
        "bones": {"RightUpperArm": {"rotation": [{"time": 0, "value": [0, 80, 0]}]}}})");
    testing_support::ControllerFromText("tests/layers", R"({"layers": [
        {"name": "Base", "states": [{"name": "Walk", "clip": "anim/humanoid_walk"}]},
        {"name": "Wave", "weight": 0.5, "states": [{"name": "Wave", "clip": "tests/wave"}]}]})");
    SceneFixture scene([](engine::Scene& s) { BuildHumanoid(s, "Cat", {0.0f, 0.0f, 0.0f}, "tests/layers"); });
    scene.StepSeconds(0.25f);
    EXPECT_NEAR(YawOf(scene.Find("/Cat/Hips/Spine/Chest/RightUpperArm")->GetTransform()), 40.0f, 2.0f);
    const engine::Transform& shin = scene.Find("/Cat/Hips/LeftUpperLeg/LeftLowerLeg")->GetTransform();
    EXPECT_GT(engine::AngleBetween(shin.LocalRotation(), engine::kIdentity), 20.0f)
        << "the base layer still walks";
    EXPECT_EQ(scene.Find<Animator>("/Cat")->LayerCount(), 2);
}
