// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "tests/anim/HumanoidRig.h"
#include "tests/support/SceneFixture.h"

using engine::Animator;
using testing_support::BuildHumanoid;
using testing_support::ControllerFromText;
using testing_support::SceneFixture;

namespace {
// A humanoid playing the shipped example controller.
struct Granny : ::testing::Test {
    // With no controller named, BuildHumanoid falls back to its default one. The animator below
    // refers into this scene, so the scene has to be declared first.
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
    // With the first step this comes to more than 0.26 s, past the 0.25 s fade, so the target has
    // become the current state.
    scene.StepSeconds(0.06f);
    EXPECT_FALSE(animator.IsInTransition());
    EXPECT_TRUE(animator.GetCurrentStateInfo().IsName("Jump"));
    EXPECT_TRUE(animator.GetNextStateInfo().name.empty());
}

TEST_F(Granny, TheFiredTransitionConsumesItsTrigger) {
    animator.SetTrigger("Jump");
    // Longer than the 0.25 s fade, and short of Jump's own exit at 0.9 * 0.8 = 0.72 s.
    scene.StepSeconds(0.3f);
    ASSERT_TRUE(animator.GetCurrentStateInfo().IsName("Jump"));
    // Jump goes back to Idle at its exit time; a trigger left set would send it straight into Jump again.
    scene.StepSeconds(1.0f);
    EXPECT_TRUE(animator.GetCurrentStateInfo().IsName("Idle"));
    // Half a second more in Idle, because a leftover trigger would show as a fade or as Jump by
    // now.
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
    // 0.68 s is normalized 0.85, just under the exit at 0.9.
    scene.StepSeconds(0.8f * 0.85f);
    EXPECT_FALSE(animator.IsInTransition());
    EXPECT_NEAR(animator.GetCurrentStateInfo().normalizedTime, 0.85f, 0.03f);
    // Another 0.064 s reaches 0.744 s, normalized 0.93, so the exit has been passed and the 0.1 s
    // fade has begun.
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
    // Idle gives way to FistThreat within this one step, so the times below count from here.
    scene.Step();
    ASSERT_TRUE(animator.GetCurrentStateInfo().IsName("FistThreat"));
    // Goes past the exit at 0.5 while the condition is false; passing it alone must not leave the
    // state.
    scene.StepSeconds(0.6f);
    animator.SetBool("GoodMood", true);
    scene.StepSeconds(0.3f);  // loop time 0.9 has passed the exit point, so it is ready at once
    EXPECT_TRUE(animator.GetCurrentStateInfo().IsName("Idle"));

    // The second round has the condition true before the exit time, so here the time is what is
    // waited for.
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
    // 5 s over a 2 s state is 2.5: the whole part counts finished loops and the fraction is the
    // place in the current one, so code that wants the place has to drop the whole part.
    scene.StepSeconds(5.0f);  // Idle lasts 2 s
    EXPECT_NEAR(animator.GetCurrentStateInfo().normalizedTime, 2.5f, 0.02f);
    EXPECT_TRUE(animator.GetCurrentStateInfo().loop);
}

TEST_F(Granny, PlaybackSpeedScalesNormalizedTime) {
    scene.StepSeconds(1.0f);
    const float atSpeedOne = animator.GetCurrentStateInfo().normalizedTime;
    // Play starts Idle again from 0, so both spans cover the same number of frames and differ only
    // in speed: about 0.5 against 1.5.
    animator.Play("Idle");
    animator.speed = 3.0f;
    scene.StepSeconds(1.0f);
    EXPECT_NEAR(animator.GetCurrentStateInfo().normalizedTime, 3.0f * atSpeedOne, 1e-3f);
}

TEST_F(Granny, PlaybackSpeedScalesCrossFadesToo) {
    animator.speed = 3.0f;
    animator.SetTrigger("Jump");
    // A third of 0.25 s is about 0.083 s; the 0.02 s on top covers the frame that takes the
    // trigger.
    scene.StepSeconds(0.25f / 3.0f + 0.02f);
    EXPECT_FALSE(animator.IsInTransition());
    EXPECT_TRUE(animator.GetCurrentStateInfo().IsName("Jump"));
}

TEST_F(Granny, AStateSpeedScalesItsOwnTime) {
    // Both parameters are set because the Run state leaves for Walk when the Run bool is false.
    animator.SetFloat("Speed", 1.0f);
    animator.SetBool("Run", true);
    animator.Play("Run");  // the walk clip at speed 2
    scene.StepSeconds(0.25f);
    EXPECT_NEAR(animator.GetCurrentStateInfo().normalizedTime, 0.5f, 0.02f);
    EXPECT_FLOAT_EQ(animator.GetCurrentStateInfo().speed, 2.0f);
}

// One row: a state to start in, the parameters to set there, and the state to be in after half a
// second. Where from and expected are equal, the row checks that the condition does not fire.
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
    // The source stays current until its fade ends, so the wait has to outlast the fade for the
    // expected state to show.
    scene.StepSeconds(0.5f);
    EXPECT_TRUE(animator.GetCurrentStateInfo().IsName(GetParam().expected))
        << "in " << animator.GetCurrentStateInfo().name;
}

// The threshold from Idle to Walk is 0.1: a Speed of 0.5 fires it, while 0.1 itself does not, so
// greater is strict. Mode 1 lets Sitting go and 2 does not. Hit is an any-state transition, tried
// from Sitting because that is not the default state.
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
                          // Speed stays high so that Walk's own way back to Idle cannot fire and
                          // hide the result of the Run condition.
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
                          // Run leads to Walk here; without the high Speed, Walk could move on to
                          // Idle before the check.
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
    // FistThreat has no clip, so the clip pointer is null while the state itself plays as usual;
    // callers have to check for null.
    animator.Play("FistThreat");
    scene.Step();
    EXPECT_TRUE(animator.GetCurrentStateInfo().IsName("FistThreat"));
    EXPECT_EQ(animator.GetCurrentClip(), nullptr);
    // No step follows before the check: Play changes the current state at once.
    animator.Play("Jump");
    EXPECT_EQ(animator.GetCurrentClip()->name, "Jump");
}

TEST_F(Granny, ADisabledAnimatorHoldsStillAndStartsOverWhenEnabled) {
    scene.StepSeconds(0.5f);
    animator.SetEnabled(false);
    // Read after disabling: the state info stays available and frozen.
    const float held = animator.GetCurrentStateInfo().normalizedTime;
    scene.StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(animator.GetCurrentStateInfo().normalizedTime, held);
    // Set while off; a running Idle would have left for Walk in the half second that follows.
    animator.SetFloat("Speed", 1.0f);
    scene.StepSeconds(0.5f);
    animator.SetEnabled(true);
    // No step since enabling, so the restart happens in SetEnabled itself.
    EXPECT_TRUE(animator.GetCurrentStateInfo().IsName("Idle"));
    EXPECT_FLOAT_EQ(animator.GetCurrentStateInfo().normalizedTime, 0.0f);
    EXPECT_FLOAT_EQ(animator.GetFloat("Speed"), 1.0f) << "parameters keep their values";
}

TEST_F(Granny, AnUnknownParameterIsReportedOnceAndChangesNothing) {
    // A misspelt name on purpose: five calls, one log line, no state change.
    for (int i = 0; i < 5; ++i) animator.SetTrigger("Jmup");
    // The type is part of the lookup: Run exists as a bool, so setting it as a float is refused
    // and logged in its own words.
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
    // Sit's transition starts from any state, so it also matches while sitting; a restart would
    // set the time back to 0, and the growing time shows that there was none.
    animator.SetTrigger("Sit");
    scene.StepSeconds(0.2f);
    EXPECT_GT(animator.GetCurrentStateInfo().normalizedTime, before);
    EXPECT_FALSE(animator.IsInTransition());
}

namespace {
// States without clips, a second a loop. A goes to B on Go and, at half a loop, to D on Combo; B, C, D and L
// go back to A on Back; L also goes to B on Go, after its Back; any state goes to C on Wave; A goes to E on
// Back while Ready holds.
const char* kTriggerController = R"({
  "parameters": [{"name": "Go", "type": "trigger"}, {"name": "Back", "type": "trigger"},
                 {"name": "Wave", "type": "trigger"}, {"name": "Combo", "type": "trigger"},
                 {"name": "Ready", "type": "bool"}],
  "layers": [{"name": "Base", "defaultState": "A",
    "states": [{"name": "A"}, {"name": "B"}, {"name": "C"}, {"name": "D"}, {"name": "E"}, {"name": "L"}],
    "transitions": [
      {"from": "A", "to": "B", "conditions": [{"parameter": "Go", "mode": "if"}], "duration": 0.2},
      {"from": "A", "to": "D", "conditions": [{"parameter": "Combo", "mode": "if"}], "hasExitTime": true,
       "exitTime": 0.5, "duration": 0.2},
      {"from": "A", "to": "E", "conditions": [{"parameter": "Back", "mode": "if"}, {"parameter": "Ready", "mode": "if"}],
       "duration": 0.2},
      {"from": "B", "to": "A", "conditions": [{"parameter": "Back", "mode": "if"}], "duration": 0.2},
      {"from": "C", "to": "A", "conditions": [{"parameter": "Back", "mode": "if"}], "duration": 0.2},
      {"from": "D", "to": "A", "conditions": [{"parameter": "Back", "mode": "if"}], "duration": 0.2},
      {"from": "L", "to": "A", "conditions": [{"parameter": "Back", "mode": "if"}], "duration": 0.2},
      {"from": "L", "to": "B", "conditions": [{"parameter": "Go", "mode": "if"}], "duration": 0.2},
      {"from": "*", "to": "C", "conditions": [{"parameter": "Wave", "mode": "if"}], "duration": 0.2}]}]})";

// One beat of a case: parameters set (a trigger, or a bool made true), then that long stepped, then the
// current state it should be in (none: not checked).
struct Beat {
    std::vector<std::string> set;
    float seconds;
    const char* expected;
};

struct TriggerCase {
    const char* name;
    const char* start;
    // Run back to back on one animator; a later beat depends on the state and the parameters the
    // earlier ones left.
    std::vector<Beat> beats;
};

void PrintTo(const TriggerCase& c, std::ostream* out) {
    *out << c.name;
}

class TriggerLife : public ::testing::TestWithParam<TriggerCase> {};
}  // namespace

// A trigger lives for one check of the transitions: the transition it fires consumes it, and one that no
// transition takes is gone after that check, so it can never fire a later state early. Only an exit time
// keeps a trigger waiting, and a cross-fade puts the check off to its end.
TEST_P(TriggerLife, ATriggerIsConsumedOrDroppedByTheCheckAfterItIsSet) {
    // Registered before the scene, because BuildHumanoid refers to the controller by this name.
    ControllerFromText("tests/triggers", kTriggerController);
    SceneFixture scene([](engine::Scene& s) {
        BuildHumanoid(s, "Actor", {0.0f, 0.0f, 0.0f}, "tests/triggers");
    });
    Animator& animator = *scene.Find<Animator>("/Actor");
    // When Play refuses the start state the case ends here, since the beats would then test
    // another state's transitions.
    ASSERT_TRUE(animator.Play(GetParam().start));
    float at = 0.0f;
    for (const Beat& beat : GetParam().beats) {
        for (const std::string& name : beat.set) {
            // Ready is the controller's one bool; its other parameters are triggers. Once set, it
            // stays true for the beats that follow.
            if (name == "Ready") {
                animator.SetBool(name, true);
            } else {
                animator.SetTrigger(name);
            }
        }
        scene.StepSeconds(beat.seconds);
        at += beat.seconds;
        if (beat.expected) {
            EXPECT_TRUE(animator.GetCurrentStateInfo().IsName(beat.expected))
                << "at " << at << " s: in " << animator.GetCurrentStateInfo().name << ", not "
                << beat.expected;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Animator, TriggerLife,
    ::testing::Values(
        TriggerCase{"TheTransitionItFiresConsumesIt", "A", {{{"Go"}, 0.5f, "B"}, {{}, 1.0f, "B"}}},
        TriggerCase{"OneItsStateHasNoUseForIsDropped",
                    "B",
                    {{{"Go"}, 0.1f, "B"}, {{"Back"}, 0.5f, "A"}, {{}, 1.0f, "A"}}},
        TriggerCase{"OneOnlyAnAnyStateTransitionIntoItsOwnStateWantsIsDropped",
                    "C",
                    {{{"Wave"}, 0.1f, "C"}, {{"Back"}, 0.5f, "A"}, {{}, 1.0f, "A"}}},
        TriggerCase{"OneWhoseTransitionLacksAnotherConditionIsDropped",
                    "A",
                    {{{"Back"}, 0.2f, "A"}, {{"Ready"}, 0.5f, "A"}}},
        TriggerCase{"AllConditionsInOneStepFire", "A", {{{"Ready", "Back"}, 0.5f, "E"}}},
        TriggerCase{"TheLoserOfTwoSetTogetherIsDropped", "L", {{{"Back", "Go"}, 0.5f, "A"}, {{}, 1.0f, "A"}}},
        TriggerCase{"OneSetDuringACrossFadeWaitsForItsEnd",
                    "A",
                    {{{"Go"}, 0.1f, nullptr}, {{"Back"}, 0.12f, "B"}, {{}, 0.5f, "A"}, {{}, 1.0f, "A"}}},
        TriggerCase{"OneSetDuringACrossFadeThatTheNewStateCannotUseIsDropped",
                    "A",
                    {{{"Go"}, 0.1f, nullptr}, {{"Go"}, 0.5f, "B"}, {{"Back"}, 0.5f, "A"}, {{}, 1.0f, "A"}}},
        TriggerCase{"AnExitTimeKeepsItUntilThen", "A", {{{"Combo"}, 0.3f, "A"}, {{}, 0.6f, "D"}}},
        TriggerCase{"LeavingTheStateDropsOneAnExitTimeKept",
                    "A",
                    {{{"Combo"}, 0.1f, "A"}, {{"Go"}, 0.5f, "B"}, {{"Back"}, 0.5f, "A"}, {{}, 1.0f, "A"}}}),
    [](const ::testing::TestParamInfo<TriggerCase>& param) { return std::string(param.param.name); });

// An animator enabled again starts over from its default states, so a trigger left from before it stopped, or
// given while it was off, belongs to states it no longer plays. One that carries on keeps it for its next
// check.
TEST(AnimatorStateMachine, AnAnimatorStartingOverDropsItsTriggersAndOneCarryingOnKeepsThem) {
    for (const bool keep : {false, true}) {
        for (const bool whileOff : {false, true}) {
            SCOPED_TRACE(std::string(keep ? "carrying on" : "starting over") +
                         (whileOff ? ", set while off" : ", set before"));
            SceneFixture scene([](engine::Scene& s) { BuildHumanoid(s, "Granny", {0.0f, 0.0f, 0.0f}); });
            Animator& animator = *scene.Find<Animator>("/Granny");
            animator.keepStateOnDisable = keep;
            if (!whileOff) animator.SetTrigger("Jump");
            animator.SetEnabled(false);
            if (whileOff) animator.SetTrigger("Jump");
            // A step while off must not use up a trigger that the carrying-on case still needs.
            scene.Step();
            animator.SetEnabled(true);
            // 0.5 s is past the 0.25 s fade into Jump and short of Jump's exit at 0.72 s, so a
            // kept trigger shows as Jump.
            scene.StepSeconds(0.5f);
            EXPECT_TRUE(animator.GetCurrentStateInfo().IsName(keep ? "Jump" : "Idle"))
                << "in " << animator.GetCurrentStateInfo().name;
        }
    }
}
