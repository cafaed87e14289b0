// SPDX-License-Identifier: MIT
#pragma once
#include <filesystem>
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
#include "game/story/CatOpponent.h"
#include "game/story/CutSceneManager.h"
#include "game/story/Tutorial.h"
#include "tests/support/CapturingLog.h"
#include "tests/support/RecordingAnalytics.h"
#include "tests/support/SceneFixture.h"
#include "tests/support/TempDir.h"

namespace story_test {

using engine::Vec3;

// The shipped story house (or another scene of the story: its cut scenes), loaded headless as the game loads
// it, with its settings store in a folder of the test's own, the log captured and the analytics recorded. The
// device has finished the tutorial unless asked for a fresh one (the house's tutorial then runs). The house's
// own rival takes part only when asked for: otherwise it is switched off before the first frame, and the
// house is the granny's and the player cat's alone.
class StoryHouse {
public:
    static constexpr float kStep = 1.0f / 60.0f;

    struct Options {
        bool rival = false;  // the rival takes part, moved to `rivalAt` before the first frame
        Vec3 rivalAt{3.0f, 0.0f, -3.0f};
        bool circuit = false;   // the rival walks its circuit; without it, it stays where it is put
        bool tutorial = false;  // "TutorialComplete" is not stored first: the device has what dataDir holds
        const char* scene = "StoryScene";
        engine::Vec2 screen{640.0f, 360.0f};  // pixels
        std::filesystem::path dataDir{};      // the device's data folder; empty: a folder of the test's own
    };

    explicit StoryHouse(const Options& options) {
        app::RegisterAllComponents();
        const std::filesystem::path dir = options.dataDir.empty() ? data.Path() : options.dataDir;
        engine::Paths::SetDataDir(dir);
        engine::Prefs::Open(dir);
        if (!options.tutorial) engine::Prefs::SetInt(game::Tutorial::kCompleteKey, 1);
        source.Open(errors);
        if (!errors.empty()) return;
        engine =
            std::make_unique<engine::Engine>(source, engine::EngineConfig{true, kStep, 1, options.screen});
        engine->Scenes().SetBuildList(source.Scenes().Names());
        loaded = engine->Scenes().LoadNow(options.scene);
        if (!loaded) return;
        if (engine::Node* node = Find("/Cast/BlackCat")) rival = node->GetComponent<game::CatOpponent>();
        if (rival && !options.rival) rival->GetNode().SetActive(false);
        if (rival && options.rival) {
            rival->GetNode().GetTransform().SetPosition(options.rivalAt);
            if (!options.circuit) rival->waypoints.clear();
        }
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
    template <class T>
    T* Find(const std::string& path) {
        engine::Node* node = Find(path);
        return node ? node->GetComponent<T>() : nullptr;
    }
    game::GrannyStory& Granny() { return *Find("/Cast/Granny")->GetComponent<game::GrannyStory>(); }
    engine::Node& GrannyNode() { return *Find("/Cast/Granny"); }
    engine::Animator& GrannyAnimator() { return *Find("/Cast/Granny")->GetComponent<engine::Animator>(); }
    engine::NavAgent& GrannyAgent() { return *Find("/Cast/Granny")->GetComponent<engine::NavAgent>(); }
    game::CatPlayer& Player() { return *game::CatPlayer::Instance; }
    engine::Node& Cat() { return Player().GetNode(); }
    game::BadsCount& Tally() { return *game::BadsCount::Instance; }
    game::Tutorial& Tutorial() { return *game::Tutorial::Instance; }
    engine::Node& RivalNode() { return rival->GetNode(); }
    game::CatOpponent& Rival() { return *rival; }
    engine::NavAgent& RivalAgent() { return *RivalNode().GetComponent<engine::NavAgent>(); }
    engine::Animator& RivalAnimator() { return *RivalNode().GetComponent<engine::Animator>(); }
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
    game::CatOpponent* rival = nullptr;
};

}  // namespace story_test
