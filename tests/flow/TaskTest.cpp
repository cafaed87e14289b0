// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/flow/Task.h"
#include "engine/scene/Scene.h"
#include "tests/support/SceneFixture.h"

using engine::NextFrame;
using engine::Task;
using engine::WaitSeconds;
using engine::WaitUntil;
using testing_support::SceneFixture;

namespace {
// Each task writes down the points it reaches in `steps`, so a test can see where a task waits and
// how often it was resumed.
struct Runner : engine::Component {
    std::vector<std::string> steps;
    bool flag = false;
    // The frame counter is shared and may not be at zero, so the test stores its value here before
    // starting Sequence, which then reports the difference.
    std::int64_t startFrame = 0;

    Task Sequence() {
        steps.push_back("begin");
        co_await NextFrame();
        steps.push_back("next frame " + std::to_string(engine::Time::FrameCount() - startFrame));
        co_await WaitSeconds(0.5f);
        steps.push_back("after half a second");
        // The condition reads the component through `this`, so the test can release the task from
        // outside by setting `flag`.
        co_await WaitUntil([this] { return flag; });
        steps.push_back("flag");
        // Sequence stays suspended until Inner has finished, so "inner" has to come before "end".
        co_await Inner();
        steps.push_back("end");
    }
    Task Inner() {
        co_await NextFrame();
        steps.push_back("inner");
    }
    // Has no end of its own and goes on until it is stopped. It adds one step at the start and one
    // each time it resumes, so the size of `steps` counts the frames it ran.
    Task Forever() {
        for (;;) {
            steps.push_back("tick");
            co_await NextFrame();
        }
    }
};
}  // namespace

TEST(Task, WaitsForTheNextFrameForSecondsAndForAConditionAndForAnotherTask) {
    SceneFixture scene([](engine::Scene& s) { s.CreateNode("R").AddComponent<Runner>(); });
    Runner* runner = scene.Find<Runner>("/R");
    runner->startFrame = engine::Time::FrameCount();
    runner->StartTask(runner->Sequence());
    EXPECT_EQ(runner->steps, std::vector<std::string>{"begin"});  // ran at once up to its first wait

    scene.Step(1);
    EXPECT_EQ(runner->steps.back(), "next frame 1");
    // The wait of half a second began in this frame, so its length is measured from here.
    const double resumedAt = engine::Time::Now();
    scene.StepSeconds(0.45f);
    // After 0.45 s the list still holds just "begin" and "next frame 1". The next 0.1 s carries
    // the task past its 0.5 s.
    EXPECT_EQ(runner->steps.size(), 2u);
    scene.StepSeconds(0.1f);
    EXPECT_EQ(runner->steps.back(), "after half a second");
    EXPECT_GE(engine::Time::Now() - resumedAt, 0.5f - 1e-4f);

    scene.Step(10);
    // Ten frames with `flag` still false: the wait for a condition does not run out by itself.
    EXPECT_EQ(runner->steps.back(), "after half a second");
    runner->flag = true;
    scene.Step(1);
    EXPECT_EQ(runner->steps.back(), "flag");
    scene.Step(2);
    EXPECT_EQ(runner->steps, (std::vector<std::string>{"begin", "next frame 1", "after half a second", "flag",
                                                       "inner", "end"}));
    // A finished task leaves the scheduler, and so does the inner one it waited for.
    EXPECT_EQ(scene.GetScene().GetScheduler().RunningTasks(), 0u);
}

TEST(Task, StopsWhenItsOwnerIsDestroyedOrDeactivated) {
    SceneFixture scene([](engine::Scene& s) {
        s.CreateNode("Destroyed").AddComponent<Runner>();
        s.CreateNode("Deactivated").AddComponent<Runner>();
        s.CreateNode("Disabled").AddComponent<Runner>();
    });
    for (const char* path : {"/Destroyed", "/Deactivated", "/Disabled"}) {
        Runner* r = scene.Find<Runner>(path);
        r->StartTask(r->Forever());
    }
    scene.Step(2);
    scene.Find("/Destroyed")->Destroy();
    Runner* deactivated = scene.Find<Runner>("/Deactivated");
    deactivated->GetNode().SetActive(false);
    Runner* disabled = scene.Find<Runner>("/Disabled");
    disabled->SetEnabled(false);
    // Taken from one runner and used for two. That holds because all three started together and
    // ran through the same two frames.
    const auto ticksBefore = deactivated->steps.size();
    scene.Step(3);
    EXPECT_EQ(deactivated->steps.size(), ticksBefore);
    // Disabling the component alone does not stop its tasks.
    EXPECT_EQ(disabled->steps.size(), ticksBefore + 3);
    // The one left belongs to the disabled component. This count is also how the test sees that
    // the task of the destroyed node has stopped, as its component can no longer be looked at.
    EXPECT_EQ(scene.GetScene().GetScheduler().RunningTasks(), 1u);
}
