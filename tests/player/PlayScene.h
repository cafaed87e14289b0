// SPDX-License-Identifier: MIT
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "app/Register.h"
#include "engine/content/JsonSceneSource.h"
#include "engine/core/Input.h"
#include "engine/core/Paths.h"
#include "engine/core/Prefs.h"
#include "engine/core/Time.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "game/services/ReviewRequestManager.h"
#include "game/services/ReviewService.h"
#include "tests/support/SceneFixture.h"
#include "tests/support/TempDir.h"

namespace player_test {

// A play scene from the shipped content (the house, the cast, the services and the player's rig), loaded
// headless as the game loads it, with the settings store in a folder of the test's own and a local review
// service the test can make fail. Frames are `step` seconds long (60 a second unless asked otherwise).
class PlayScene {
public:
    static constexpr double kStep = 1.0 / 60.0;

    explicit PlayScene(const std::string& name = "SandboxScene", float step = kStep) {
        app::RegisterAllComponents();
        engine::Paths::SetDataDir(data.Path());
        engine::Prefs::Open(data.Path());
        game::ReviewService::Install(review);
        game::ReviewRequestManager::Instance = nullptr;
        source.Open(errors);
        if (!errors.empty()) return;
        engine =
            std::make_unique<engine::Engine>(source, engine::EngineConfig{true, step, 1, {1280.0f, 720.0f}});
        engine->Scenes().SetBuildList(source.Scenes().Names());
        loaded = engine->Scenes().LoadNow(name);
    }
    ~PlayScene() {
        engine.reset();
        game::ReviewService::Install(nullptr);
        engine::Prefs::Shutdown();
        engine::Paths::SetDataDir({});
    }
    PlayScene(const PlayScene&) = delete;
    PlayScene& operator=(const PlayScene&) = delete;

    engine::Scene& GetScene() { return engine->GetScene(); }
    engine::Node* Find(const std::string& path) { return GetScene().Find(path); }
    template <class T>
    T* Find(const std::string& path) {
        engine::Node* node = Find(path);
        return node ? node->GetComponent<T>() : nullptr;
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine->Frame();
    }
    // Steps until `seconds` of game time have passed.
    void StepSeconds(float seconds) {
        const double end = engine::Time::Now() + seconds - 1e-5;
        while (engine::Time::Now() < end) engine->Frame();
    }
    // A finger taps `position` (screen pixels): down in one frame, up in the next.
    void Tap(engine::Vec2 position) {
        for (engine::TouchPhase phase : {engine::TouchPhase::Began, engine::TouchPhase::Ended}) {
            testing_support::QueueTouch(phase, 7, position);
            Step(1);
        }
    }

    testing_support::TempDir data;
    std::shared_ptr<game::LocalReviewService> review = std::make_shared<game::LocalReviewService>();
    engine::DiskContentFiles files{engine::Paths::ContentDir()};
    engine::JsonSceneSource source{files};
    std::vector<std::string> errors;
    std::unique_ptr<engine::Engine> engine;
    bool loaded = false;
};

}  // namespace player_test
