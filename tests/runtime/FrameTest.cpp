// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/render/Camera.h"
#include "engine/scene/FrameStep.h"
#include "engine/scene/SceneSystem.h"
#include "tests/player/PlayScene.h"
#include "tests/support/SceneFixture.h"

namespace {
void ExpectNear(engine::Vec3 actual, engine::Vec3 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}
}  // namespace

// The sandbox makes its sound system (for the house's sources) before the player's camera rig: the ears must
// still follow the camera of the frame they are heard in, not the one of the frame before.
TEST(Frame, TheListenerHearsFromWhereTheCameraIsThisFrame) {
    player_test::PlayScene play;
    ASSERT_TRUE(play.loaded);
    play.Step(10);
    engine::Node* cat = play.Find("/Player/PlayerCat");
    ASSERT_NE(cat, nullptr);
    for (float turn : {90.0f, -45.0f, 120.0f}) {
        cat->GetTransform().Rotate(engine::Vec3{0.0f, turn, 0.0f});
        play.Step(1);
        const engine::Camera* camera = engine::Camera::Main();
        ASSERT_NE(camera, nullptr);
        const engine::Transform& placed = camera->GetTransform();
        const engine::Audio::ListenerPose ears = engine::Audio::Listener();
        ExpectNear(ears.position, placed.Position(), "position");
        ExpectNear(ears.forward, placed.Forward(), "facing");
        ExpectNear(ears.up, placed.Up(), "up");
    }
}

namespace {
// Takes part in every step of the frame and writes down each, with its own name.
class StepJournal : public engine::SceneSystem {
public:
    StepJournal(engine::Scene&, std::vector<std::string>& journal, std::string name)
        : _journal(journal), _name(std::move(name)) {}
    std::string_view Name() const override { return _name; }
    engine::FrameSteps Steps() const override {
        return {engine::FrameStep::Input,         engine::FrameStep::Time,
                engine::FrameStep::Physics,       engine::FrameStep::StartAndUpdate,
                engine::FrameStep::CallsAndTasks, engine::FrameStep::Tweens,
                engine::FrameStep::Navigation,    engine::FrameStep::Animation,
                engine::FrameStep::LateUpdate,    engine::FrameStep::Camera,
                engine::FrameStep::Audio,         engine::FrameStep::Render,
                engine::FrameStep::EndOfFrame};
    }
    void OnFrameStep(engine::FrameStep step) override {
        _journal.push_back(_name + ": " + std::string(engine::FrameStepName(step)));
    }

private:
    std::vector<std::string>& _journal;
    std::string _name;
};
std::vector<std::string> gJournal;
// Two kinds of journal, so that a scene can have both; "b" is made first, "a" runs first.
struct JournalA : StepJournal {
    explicit JournalA(engine::Scene& s) : StepJournal(s, gJournal, "a") {}
};
struct JournalB : StepJournal {
    explicit JournalB(engine::Scene& s) : StepJournal(s, gJournal, "b") {}
};
struct Updater : engine::Component {
    void OnUpdate() override { gJournal.push_back("OnUpdate"); }
    void OnLateUpdate() override { gJournal.push_back("OnLateUpdate"); }
};
// Makes the "a" journal in the middle of a frame, from its update.
struct UpdateMaker : engine::Component {
    void OnUpdate() override { GetScene().System<JournalA>(); }
};
// Makes the "a" journal while the physics step's systems run.
class PhysicsMaker : public engine::SceneSystem {
public:
    explicit PhysicsMaker(engine::Scene& scene) : _scene(scene) {}
    std::string_view Name() const override { return "maker"; }
    engine::FrameSteps Steps() const override { return {engine::FrameStep::Physics}; }
    void OnFrameStep(engine::FrameStep) override { _scene.System<JournalA>(); }

private:
    engine::Scene& _scene;
};
std::vector<std::string> StepsOf(const std::string& name) {
    std::vector<std::string> steps;
    for (const std::string& line : gJournal) {
        if (line.rfind(name + ": ", 0) == 0) steps.push_back(line.substr(name.size() + 2));
    }
    return steps;
}
}  // namespace

TEST(Frame, RunsItsStepsInTheListedOrderWhicheverSystemWasMadeFirst) {
    gJournal.clear();
    testing_support::SceneFixture scene([](engine::Scene& s) {
        s.System<JournalB>();
        s.System<JournalA>();
        s.CreateNode("Updater").AddComponent<Updater>();
    });
    scene.Step(1);
    std::vector<std::string> expected;
    for (const engine::FrameStepInfo& info : engine::kFrameSteps) {
        if (info.windowedOnly) continue;  // the fixture runs headless
        if (info.step == engine::FrameStep::StartAndUpdate) expected.push_back("OnUpdate");
        if (info.step == engine::FrameStep::LateUpdate) expected.push_back("OnLateUpdate");
        for (const char* name : {"a", "b"})
            expected.push_back(std::string(name) + ": " + std::string(info.name));
    }
    EXPECT_EQ(gJournal, expected);
}

TEST(Frame, ASystemMadeDuringAFrameTakesPartFromItsNextStepInItsPlace) {
    const std::vector<std::string> fromStartAndUpdate = {"Start and update", "Delayed calls and tasks",
                                                         "Tweens",           "Navigation",
                                                         "Animation",        "Late update",
                                                         "Camera rig",       "Audio",
                                                         "End of frame"};
    {
        // Made by a component's update: the systems of that step run after the updates, so it is in them.
        gJournal.clear();
        testing_support::SceneFixture scene([](engine::Scene& s) {
            s.System<JournalB>();
            s.CreateNode("Maker").AddComponent<UpdateMaker>();
        });
        gJournal.clear();
        scene.Step(1);
        EXPECT_EQ(StepsOf("a"), fromStartAndUpdate);
        const auto firstOfA = std::find(gJournal.begin(), gJournal.end(), "a: Start and update");
        ASSERT_NE(firstOfA, gJournal.end());
        EXPECT_EQ(*(firstOfA + 1), "b: Start and update") << "by name, though made later";
    }
    {
        // Made by a system while the physics step runs: it joins once that step is over.
        gJournal.clear();
        testing_support::SceneFixture scene([](engine::Scene& s) { s.System<PhysicsMaker>(); });
        gJournal.clear();
        scene.Step(1);
        EXPECT_EQ(StepsOf("a"), fromStartAndUpdate);
        gJournal.clear();
        scene.Step(1);
        ASSERT_FALSE(StepsOf("a").empty());
        EXPECT_EQ(StepsOf("a").front(), "Input");
    }
}

TEST(Frame, TheSandboxRunsEachSystemInItsOwnStep) {
    player_test::PlayScene play;
    ASSERT_TRUE(play.loaded);
    const std::pair<engine::FrameStep, std::vector<std::string>> expected[] = {
        {engine::FrameStep::Input, {}},
        {engine::FrameStep::Time, {"UI input"}},
        {engine::FrameStep::Physics, {"physics world"}},
        {engine::FrameStep::Navigation, {"navigation mesh"}},
        {engine::FrameStep::Animation, {"animation"}},
        {engine::FrameStep::Camera, {"camera rig"}},
        {engine::FrameStep::Audio, {"audio"}},
    };
    for (const auto& [step, names] : expected) {
        std::vector<std::string> found;
        for (const engine::SceneSystem* system : play.GetScene().SystemsOf(step)) {
            found.emplace_back(system->Name());
        }
        EXPECT_EQ(found, names) << engine::FrameStepName(step);
    }
}

// docs/ARCHITECTURE.md lists the frame's steps as a numbered list under "## One frame", each item starting
// with the step's name in bold. It must name the same steps, in the same order, as the frame runs.
TEST(Frame, TheArchitectureDocListsTheStepsTheFrameRuns) {
    std::ifstream in(std::string(GP_SOURCE_DIR) + "/docs/ARCHITECTURE.md");
    ASSERT_TRUE(in) << "docs/ARCHITECTURE.md is missing";
    std::vector<std::string> listed;
    bool inFrame = false;
    int expectedNumber = 1;
    const std::regex item(R"(^(\d+)\. \*\*([^*]+)\*\*)");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("## ", 0) == 0) {
            inFrame = line == "## One frame";
            continue;
        }
        std::smatch match;
        if (!inFrame || !std::regex_search(line, match, item)) continue;
        EXPECT_EQ(std::stoi(match[1].str()), expectedNumber++) << line;
        listed.push_back(match[2].str());
    }
    std::vector<std::string> steps;
    for (const engine::FrameStepInfo& info : engine::kFrameSteps) steps.emplace_back(info.name);
    EXPECT_EQ(listed, steps);
}
