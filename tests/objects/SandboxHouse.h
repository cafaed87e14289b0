// SPDX-License-Identifier: MIT
#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/Register.h"
#include "engine/content/JsonSceneSource.h"
#include "engine/core/Paths.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "tests/support/RecordingAnalytics.h"
#include "tests/support/RecordingGranny.h"
#include "tests/support/ScopedSettings.h"

namespace objects_test {

// The shipped sandbox scene, loaded headless with real physics as the game loads it. Until her behaviour
// exists, the scene's granny is given the recording granny so the objects' calls can be read; the analytics
// services record into `analytics` (the scene-start events included), and the settings are the test's own.
class SandboxHouse {
public:
    static constexpr double kStep = 1.0 / 60.0;

    // With `dataDir`, the settings kept in that folder are used (the same device as an earlier run).
    explicit SandboxHouse(bool headless = true, engine::Vec2 screen = {640.0f, 360.0f},
                          std::filesystem::path dataDir = {})
        : settings(std::move(dataDir)) {
        app::RegisterAllComponents();
        source.Open(errors);
        if (!errors.empty()) return;
        engine = std::make_unique<engine::Engine>(source, engine::EngineConfig{headless, kStep, 1, screen});
        engine->Scenes().SetBuildList(source.Scenes().Names());
        loaded = engine->Scenes().LoadNow("SandboxScene");
        if (engine::Node* node = loaded ? Find("/Cast/Granny") : nullptr) {
            granny = &node->AddComponent<testing_support::RecordingGranny>();
        }
    }

    engine::Scene& GetScene() { return engine->GetScene(); }
    engine::Node* Find(const std::string& path) { return GetScene().Find(path); }
    template <class T>
    T* Find(const std::string& path) {
        engine::Node* node = Find(path);
        return node ? node->GetComponent<T>() : nullptr;
    }
    engine::Vec3 Position(const std::string& path) { return Find(path)->GetTransform().Position(); }

    // Calls `ActWithObject` on the node, as a tap on it does.
    bool Act(const std::string& path) { return engine->CallOperation(path, "ActWithObject"); }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine->Frame();
    }
    void Seconds(float seconds) { Step(static_cast<int>(seconds / kStep + 0.5f)); }

    // The analytics lines that name the object event for `key` ("1 custom ActionObject TV=TV", ...).
    int ObjectEvents(const std::string& key) const {
        int count = 0;
        for (const std::string& line : analytics.lines) {
            if (line.find("ActionObject " + key + "=" + key) != std::string::npos) ++count;
        }
        return count;
    }
    int AnyObjectEvents() const {
        int count = 0;
        for (const std::string& line : analytics.lines)
            count += line.find("ActionObject") != std::string::npos;
        return count;
    }

    testing_support::ScopedSettings settings;
    testing_support::RecordingAnalytics analytics;
    engine::DiskContentFiles files{engine::Paths::ContentDir()};
    engine::JsonSceneSource source{files};
    std::vector<std::string> errors;
    std::unique_ptr<engine::Engine> engine;
    testing_support::RecordingGranny* granny = nullptr;
    bool loaded = false;
};

}  // namespace objects_test
