// SPDX-License-Identifier: MIT
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "app/Register.h"
#include "engine/anim/Animator.h"
#include "engine/content/JsonSceneSource.h"
#include "engine/core/Paths.h"
#include "engine/core/Prefs.h"
#include "engine/core/Time.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterMover.h"
#include "engine/physics/RigidBody.h"
#include "engine/runtime/Engine.h"
#include "game/granny/GrannyStory.h"
#include "game/player/CatPlayer.h"
#include "game/story/BadsCount.h"
#include "game/story/CutSceneManager.h"
#include "game/story/HouseTutorial.h"
#include "game/story/Rival.h"
#include "tests/support/CapturingLog.h"
#include "tests/support/RecordingAnalytics.h"
#include "tests/support/SceneFixture.h"
#include "tests/support/TempDir.h"

namespace story_test {

using engine::Vec3;

// Until the rival's behaviour exists, a body that tells the granny it is the rival: the black cat's box
// collider on a kinematic body, and nothing else. It counts the times a cut scene sent it on.
class RivalStandIn final : public game::Rival {
public:
    int suspendStops = 0;
    void Suspend(Vec3 /*suspendPos*/) override {}
    void SuspendStop() override { ++suspendStops; }
};

// A tutorial in the house that never finishes by itself: the test writes "TutorialComplete" when it wants.
class TutorialStandIn final : public game::HouseTutorial {};

// The shipped story house (or another scene of the story: its cut scenes), loaded headless as the game loads
// it, with its settings store in a folder of the test's own, the log captured and the analytics recorded. A
// rival stand-in and a tutorial stand-in are added before the first frame when asked for.
class StoryHouse {
public:
    static constexpr float kStep = 1.0f / 60.0f;

    struct Options {
        bool rival = false;  // add the rival stand-in at `rivalAt`
        Vec3 rivalAt{3.0f, 0.0f, -3.0f};
        bool tutorial = false;  // the house holds a tutorial (not finished)
        const char* scene = "StoryScene";
        engine::Vec2 screen{640.0f, 360.0f};  // pixels
    };

    explicit StoryHouse(const Options& options) {
        app::RegisterAllComponents();
        engine::Paths::SetDataDir(data.Path());
        engine::Prefs::Open(data.Path());
        source.Open(errors);
        if (!errors.empty()) return;
        engine =
            std::make_unique<engine::Engine>(source, engine::EngineConfig{true, kStep, 1, options.screen});
        engine->Scenes().SetBuildList(source.Scenes().Names());
        loaded = engine->Scenes().LoadNow(options.scene);
        if (!loaded) return;
        if (options.rival) {
            engine::Node& body = GetScene().CreateNode("RivalStandIn");
            body.GetTransform().SetPosition(options.rivalAt);
            auto& collider = body.AddComponent<engine::BoxCollider>();
            collider.size = {0.2f, 0.3f, 0.5f};
            collider.center = {0.0f, 0.2f, 0.02f};
            auto& rigidBody = body.AddComponent<engine::RigidBody>();
            rigidBody.isKinematic = true;
            rigidBody.useGravity = false;
            rival = &body.AddComponent<RivalStandIn>();
        }
        if (options.tutorial) GetScene().CreateNode("Tutorial").AddComponent<TutorialStandIn>();
    }
    StoryHouse() : StoryHouse(Options{}) {}
    ~StoryHouse() {
        engine.reset();
        engine::Prefs::Shutdown();
        engine::Paths::SetDataDir({});
    }

    engine::Scene& GetScene() { return engine->GetScene(); }
    const std::string& SceneName() { return GetScene().Name(); }
    engine::Node* Find(const std::string& path) { return GetScene().Find(path); }
    game::GrannyStory& Granny() { return *Find("/Cast/Granny")->GetComponent<game::GrannyStory>(); }
    engine::Node& GrannyNode() { return *Find("/Cast/Granny"); }
    engine::Animator& GrannyAnimator() { return *Find("/Cast/Granny")->GetComponent<engine::Animator>(); }
    engine::NavAgent& GrannyAgent() { return *Find("/Cast/Granny")->GetComponent<engine::NavAgent>(); }
    game::CatPlayer& Player() { return *game::CatPlayer::Instance; }
    engine::Node& Cat() { return Player().GetNode(); }
    game::BadsCount& Tally() { return *game::BadsCount::Instance; }
    engine::Node& RivalNode() { return rival->GetNode(); }
    game::GrannyPhase Phase() { return Granny().Phase(); }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine->Frame();
    }
    void Seconds(float seconds) { Step(static_cast<int>(seconds / kStep + 0.5f)); }
    // Steps frames until `done` holds (true) or `seconds` have passed (false).
    bool FramesUntil(const std::function<bool()>& done, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kStep + 0.5f); ++i) {
            engine->Frame();
            if (done()) return true;
        }
        return false;
    }

    // Puts the granny at `position` facing `yaw` degrees (0: north, +z), standing still.
    void PlaceGranny(Vec3 position, float yaw) {
        GrannyAgent().Warp(position);
        GrannyNode().GetTransform().SetRotation(engine::EulerDegrees(0.0f, yaw, 0.0f));
    }
    // Puts the player cat at `position` and lets one frame carry its body there in the physics.
    void PlaceCat(Vec3 position) {
        Cat().GetTransform().SetPosition(position);
        Step();
    }
    void PlaceRival(Vec3 position) {
        RivalNode().GetTransform().SetPosition(position);
        Step();
    }
    float GrannyDistanceTo(const engine::Node& node) {
        return glm::distance(GrannyNode().GetTransform().Position(), node.GetTransform().Position());
    }
    bool InState(const char* state) { return GrannyAnimator().GetCurrentStateInfo(0).IsName(state); }

    testing_support::CapturingLog log;
    testing_support::RecordingAnalytics analytics;
    testing_support::TempDir data;
    engine::DiskContentFiles files{engine::Paths::ContentDir()};
    engine::JsonSceneSource source{files};
    std::vector<std::string> errors;
    std::unique_ptr<engine::Engine> engine;
    bool loaded = false;
    RivalStandIn* rival = nullptr;
};

}  // namespace story_test
