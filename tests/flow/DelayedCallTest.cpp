// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/scene/Scene.h"
#include "tests/support/SceneFixture.h"

using testing_support::SceneFixture;

namespace {
struct Caller : engine::Component {
    std::vector<std::string> calls;
    bool ranInsideScheduler = false;
    void Schedule(const std::string& name, float delay) {
        // `name` is captured by value because the call runs after Schedule has returned, when the
        // caller's string may be gone. `this` is a plain pointer, so the call must not outlive the
        // component; the last test of this file checks that.
        Invoke(name, [this, name] { calls.push_back(name); }, delay);
    }
};
}  // namespace

TEST(DelayedCall, ZeroDelayNeverRunsInsideTheSchedulingCall) {
    SceneFixture scene([](engine::Scene& s) { s.CreateNode("C").AddComponent<Caller>(); });
    Caller* caller = scene.Find<Caller>("/C");
    caller->Schedule("now", 0.0f);
    EXPECT_TRUE(caller->calls.empty());
    scene.Step(1);
    EXPECT_EQ(caller->calls, std::vector<std::string>{"now"});

    // A zero-delay call made by a delayed call runs in the next frame, not in the same pass.
    caller->Invoke("outer", [caller] { caller->Schedule("inner", 0.0f); caller->calls.push_back("outer"); }, 0.0f);
    scene.Step(1);
    // "inner" is scheduled before "outer" is recorded. Had it run in the same pass, it would be
    // last here; had it run at once inside Schedule, "outer" would still be last after the next
    // step.
    EXPECT_EQ(caller->calls.back(), "outer");
    scene.Step(1);
    EXPECT_EQ(caller->calls.back(), "inner");
}

TEST(DelayedCall, RunsWhenItsGameTimeComesInDueOrder) {
    SceneFixture scene([](engine::Scene& s) { s.CreateNode("C").AddComponent<Caller>(); });
    Caller* caller = scene.Find<Caller>("/C");
    // Scheduled in the opposite order to their due times, so the expected result cannot come from
    // the order of scheduling.
    caller->Schedule("late", 0.5f);
    caller->Schedule("early", 0.25f);
    scene.StepSeconds(0.2f);
    EXPECT_TRUE(caller->calls.empty());
    scene.StepSeconds(0.4f);
    EXPECT_EQ(caller->calls, (std::vector<std::string>{"early", "late"}));
}

TEST(DelayedCall, CancelledOrOrphanedCallsNeverRun) {
    SceneFixture scene([](engine::Scene& s) {
        s.CreateNode("Kept").AddComponent<Caller>();
        s.CreateNode("Doomed").AddComponent<Caller>();
    });
    Caller* kept = scene.Find<Caller>("/Kept");
    kept->Schedule("a", 0.1f);
    // Both calls have the same delay, so cancelling by name is all that separates them: "b" must
    // still run.
    kept->Schedule("b", 0.1f);
    EXPECT_TRUE(kept->IsInvoking("a"));
    kept->CancelInvoke("a");
    EXPECT_FALSE(kept->IsInvoking("a"));

    // The counter lives outside the component, since the component is gone by the time it is read.
    static int orphanRuns = 0;
    // The initialiser of a static runs once per process, so the count is set back here in case the
    // test is repeated.
    orphanRuns = 0;
    scene.Find<Caller>("/Doomed")->Invoke("x", [] { ++orphanRuns; }, 0.1f);
    // Destroyed 0.1 s before the call is due; the steps below run well past that time.
    scene.Find("/Doomed")->Destroy();
    scene.StepSeconds(0.5f);
    EXPECT_EQ(kept->calls, std::vector<std::string>{"b"});
    EXPECT_EQ(orphanRuns, 0);
}
