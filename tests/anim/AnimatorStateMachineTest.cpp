// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "tests/anim/HumanoidRig.h"
#include "tests/support/SceneFixture.h"

using engine::Animator;
using testing_support::BuildHumanoid;
using testing_support::SceneFixture;

namespace {
// A humanoid playing the shipped example controller.
struct Granny : ::testing::Test {
    SceneFixture scene{[](engine::Scene& s) { BuildHumanoid(s, "Granny", {0.0f, 0.0f, 0.0f}); }};
    Animator& animator = *scene.Find<Animator>("/Granny");
};
}  // namespace

TEST_F(Granny, TriggerFiresItsTransitionAndTheStateChangesAfterTheCrossFade) {
    scene.Step();
    ASSERT_TRUE(animator.GetCurrentStateInfo().IsName("Idle"));
    animator.SetTrigger("Jump");
    scene.Step();
    EXPECT_TRUE(animator.IsInTransition());
    EXPECT_TRUE(animator.GetCurrentStateInfo().IsName("Idle"))
        << "the source is current during the cross-fade";
    EXPECT_TRUE(animator.GetNextStateInfo().IsName("Jump"));

    scene.StepSeconds(0.2f);  // the cross-fade lasts 0.25 s
    EXPECT_TRUE(animator.IsInTransition());
    EXPECT_TRUE(animator.GetCurrentStateInfo().IsName("Idle"));
    scene.StepSeconds(0.06f);
    EXPECT_FALSE(animator.IsInTransition());
    EXPECT_TRUE(animator.GetCurrentStateInfo().IsName("Jump"));
    EXPECT_TRUE(animator.GetNextStateInfo().name.empty());
}

TEST_F(Granny, TheFiredTransitionConsumesItsTrigger) {
    animator.SetTrigger("Jump");
    scene.StepSeconds(0.3f);
    ASSERT_TRUE(animator.GetCurrentStateInfo().IsName("Jump"));
    // Jump goes back to Idle at its exit time; a trigger left set would send it straight into Jump again.
    scene.StepSeconds(1.0f);
    EXPECT_TRUE(animator.GetCurrentStateInfo().IsName("Idle"));
    scene.StepSeconds(0.5f);
    EXPECT_TRUE(animator.GetCurrentStateInfo().IsName("Idle"));
    EXPECT_FALSE(animator.IsInTransition());
}

TEST_F(Granny, AResetTriggerFiresNothing) {
    animator.SetTrigger("Jump");
    animator.ResetTrigger("Jump");
    scene.StepSeconds(0.5f);
    EXPECT_TRUE(animator.GetCurrentStateInfo().IsName("Idle"));
}

TEST_F(Granny, AnExitTimeTransitionWaitsForItsNormalizedTime) {
    animator.Play("Jump");  // 0.8 s, held; leaves for Idle at 0.9 with a 0.1 s cross-fade
    scene.StepSeconds(0.8f * 0.85f);
    EXPECT_FALSE(animator.IsInTransition());
    EXPECT_NEAR(animator.GetCurrentStateInfo().normalizedTime, 0.85f, 0.03f);
    scene.StepSeconds(0.8f * 0.08f);
    EXPECT_TRUE(animator.IsInTransition());
    EXPECT_TRUE(animator.GetNextStateInfo().IsName("Idle"));
    scene.StepSeconds(0.12f);
    EXPECT_TRUE(animator.GetCurrentStateInfo().IsName("Idle"));
}

TEST_F(Granny, AnExitTimeWithAConditionWaitsForBoth) {
    // FistThreat (no clip, 1 s a loop) goes back to Idle when GoodMood is true, at normalized time 0.5 of a
    // loop.
    animator.SetBool("GoodMood", false);
    scene.Step();
    ASSERT_TRUE(animator.GetCurrentStateInfo().IsName("FistThreat"));
    scene.StepSeconds(0.6f);
    animator.SetBool("GoodMood", true);
    scene.StepSeconds(0.3f);  // loop time 0.9 has passed the exit point, so it is ready at once
    EXPECT_TRUE(animator.GetCurrentStateInfo().IsName("Idle"));

    animator.SetBool("GoodMood", false);
    scene.Step();
    ASSERT_TRUE(animator.GetCurrentStateInfo().IsName("FistThreat"));
    scene.StepSeconds(0.1f);
    animator.SetBool("GoodMood", true);
    scene.StepSeconds(0.3f);  // loop time 0.4: not yet
    EXPECT_TRUE(animator.GetCurrentStateInfo().IsName("FistThreat"));
    scene.StepSeconds(0.15f);
    EXPECT_TRUE(animator.GetCurrentStateInfo().IsName("Idle"));
}

TEST_F(Granny, NormalizedTimeGrowsPastOneOnALoopingState) {
    scene.StepSeconds(5.0f);  // Idle lasts 2 s
    EXPECT_NEAR(animator.GetCurrentStateInfo().normalizedTime, 2.5f, 0.02f);
    EXPECT_TRUE(animator.GetCurrentStateInfo().loop);
}

TEST_F(Granny, PlaybackSpeedScalesNormalizedTime) {
    scene.StepSeconds(1.0f);
    const float atSpeedOne = animator.GetCurrentStateInfo().normalizedTime;
    animator.Play("Idle");
    animator.speed = 3.0f;
    scene.StepSeconds(1.0f);
    EXPECT_NEAR(animator.GetCurrentStateInfo().normalizedTime, 3.0f * atSpeedOne, 1e-3f);
}

TEST_F(Granny, PlaybackSpeedScalesCrossFadesToo) {
    animator.speed = 3.0f;
    animator.SetTrigger("Jump");
    scene.StepSeconds(0.25f / 3.0f + 0.02f);
    EXPECT_FALSE(animator.IsInTransition());
    EXPECT_TRUE(animator.GetCurrentStateInfo().IsName("Jump"));
}

TEST_F(Granny, AStateSpeedScalesItsOwnTime) {
    animator.SetFloat("Speed", 1.0f);
    animator.SetBool("Run", true);
    animator.Play("Run");  // the walk clip at speed 2
    scene.StepSeconds(0.25f);
    EXPECT_NEAR(animator.GetCurrentStateInfo().normalizedTime, 0.5f, 0.02f);
    EXPECT_FLOAT_EQ(animator.GetCurrentStateInfo().speed, 2.0f);
}

struct ConditionCase {
    const char* name;
    std::function<void(Animator&)> set;
    const char* from;
    const char* expected;
};

void PrintTo(const ConditionCase& c, std::ostream* out) {
    *out << c.name;
}

class Conditions : public ::testing::TestWithParam<ConditionCase> {};

TEST_P(Conditions, MoveTheStateMachineOnlyWhenTheyHold) {
    SceneFixture scene([](engine::Scene& s) { BuildHumanoid(s, "Granny", {0.0f, 0.0f, 0.0f}); });
    Animator& animator = *scene.Find<Animator>("/Granny");
    animator.Play(GetParam().from);
    GetParam().set(animator);
    scene.StepSeconds(0.5f);
    EXPECT_TRUE(animator.GetCurrentStateInfo().IsName(GetParam().expected))
        << "in " << animator.GetCurrentStateInfo().name;
}

INSTANTIATE_TEST_SUITE_P(
    Animator, Conditions,
    ::testing::Values(
        ConditionCase{"FloatGreaterFires", [](Animator& a) { a.SetFloat("Speed", 0.5f); }, "Idle", "Walk"},
        ConditionCase{"FloatAtThresholdIsNotGreater", [](Animator& a) { a.SetFloat("Speed", 0.1f); }, "Idle",
                      "Idle"},
        ConditionCase{"FloatLessFires", [](Animator& a) { a.SetFloat("Speed", 0.0f); }, "Walk", "Idle"},
        ConditionCase{"FloatNotLessStays", [](Animator& a) { a.SetFloat("Speed", 1.0f); }, "Walk", "Walk"},
        ConditionCase{"BoolTrueFires",
                      [](Animator& a) {
                          a.SetFloat("Speed", 1.0f);
                          a.SetBool("Run", true);
                      },
                      "Walk", "Run"},
        ConditionCase{"BoolFalseStays",
                      [](Animator& a) {
                          a.SetFloat("Speed", 1.0f);
                          a.SetBool("Run", false);
                      },
                      "Walk", "Walk"},
        ConditionCase{"BoolIfNotFires",
                      [](Animator& a) {
                          a.SetFloat("Speed", 1.0f);
                          a.SetBool("Run", false);
                      },
                      "Run", "Walk"},
        ConditionCase{"IntEqualsFires", [](Animator& a) { a.SetInteger("Mode", 1); }, "Sitting", "Idle"},
        ConditionCase{"IntOtherValueStays", [](Animator& a) { a.SetInteger("Mode", 2); }, "Sitting",
                      "Sitting"},
        ConditionCase{"AnyStateTriggerFires", [](Animator& a) { a.SetTrigger("Hit"); }, "Sitting", "Hit"}),
    [](const ::testing::TestParamInfo<ConditionCase>& param) { return std::string(param.param.name); });

TEST_F(Granny, TheClipNameIsNoneForAStateWithoutAClip) {
    scene.Step();
    ASSERT_NE(animator.GetCurrentClip(), nullptr);
    EXPECT_EQ(animator.GetCurrentClip()->name, "Idle");
    animator.Play("FistThreat");
    scene.Step();
    EXPECT_TRUE(animator.GetCurrentStateInfo().IsName("FistThreat"));
    EXPECT_EQ(animator.GetCurrentClip(), nullptr);
    animator.Play("Jump");
    EXPECT_EQ(animator.GetCurrentClip()->name, "Jump");
}

TEST_F(Granny, ADisabledAnimatorHoldsStillAndStartsOverWhenEnabled) {
    scene.StepSeconds(0.5f);
    animator.SetEnabled(false);
    const float held = animator.GetCurrentStateInfo().normalizedTime;
    scene.StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(animator.GetCurrentStateInfo().normalizedTime, held);
    animator.SetFloat("Speed", 1.0f);
    scene.StepSeconds(0.5f);
    animator.SetEnabled(true);
    EXPECT_TRUE(animator.GetCurrentStateInfo().IsName("Idle"));
    EXPECT_FLOAT_EQ(animator.GetCurrentStateInfo().normalizedTime, 0.0f);
    EXPECT_FLOAT_EQ(animator.GetFloat("Speed"), 1.0f) << "parameters keep their values";
}

TEST_F(Granny, AnUnknownParameterIsReportedOnceAndChangesNothing) {
    for (int i = 0; i < 5; ++i) animator.SetTrigger("Jmup");
    animator.SetFloat("Run", 1.0f);  // a bool, not a float
    scene.StepSeconds(0.5f);
    EXPECT_TRUE(animator.GetCurrentStateInfo().IsName("Idle"));
    EXPECT_EQ(scene.Log().Count("\"Jmup\""), 1);
    EXPECT_EQ(scene.Log().Count("float parameter named \"Run\""), 1);
    EXPECT_FALSE(animator.GetBool("Run"));
}

TEST(AnimatorStateMachine, AnAnyStateTransitionDoesNotRestartItsOwnState) {
    SceneFixture scene([](engine::Scene& s) { BuildHumanoid(s, "Granny", {0.0f, 0.0f, 0.0f}); });
    Animator& animator = *scene.Find<Animator>("/Granny");
    animator.SetTrigger("Sit");
    scene.StepSeconds(0.5f);
    ASSERT_TRUE(animator.GetCurrentStateInfo().IsName("Sitting"));
    const float before = animator.GetCurrentStateInfo().normalizedTime;
    animator.SetTrigger("Sit");
    scene.StepSeconds(0.2f);
    EXPECT_GT(animator.GetCurrentStateInfo().normalizedTime, before);
    EXPECT_FALSE(animator.IsInTransition());
}
