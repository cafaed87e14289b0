// SPDX-License-Identifier: MIT
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "app/Register.h"
#include "engine/content/JsonSceneSource.h"
#include "engine/core/Paths.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "tests/support/ScopedSettings.h"

namespace house_tests {

// One of the game's play scenes from the shipped content, loaded headless as the game loads it, with settings
// of its own.
class HouseScene {
public:
    static constexpr double kStep = 1.0 / 60.0;

    // Loads the named scene through the same content source the engine keeps using. When opening
    // the content reports errors, the constructor returns early with engine null and loaded false,
    // so a test checks loaded before it calls GetScene, Find or Step, which all go through engine.
    explicit HouseScene(const std::string& name, bool headless = true,
                        engine::Vec2 screen = {640.0f, 360.0f}) {
        app::RegisterAllComponents();
        source.Open(errors);
        if (!errors.empty()) return;
        engine = std::make_unique<engine::Engine>(source, engine::EngineConfig{headless, kStep, 1, screen});
        engine->Scenes().SetBuildList(source.Scenes().Names());
        loaded = engine->Scenes().LoadNow(name);
    }

    engine::Scene& GetScene() { return engine->GetScene(); }
    engine::Node* Find(const std::string& path) { return GetScene().Find(path); }
    // Gives null both for a path that finds no node and for a node without a T.
    template <class T>
    T* Find(const std::string& path) {
        engine::Node* node = Find(path);
        return node ? node->GetComponent<T>() : nullptr;
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine->Frame();
    }

    // Members are built in this order and destroyed in reverse: source takes files, and engine
    // takes source, so engine must stay declared after both.
    testing_support::ScopedSettings settings;
    engine::DiskContentFiles files{engine::Paths::ContentDir()};
    engine::JsonSceneSource source{files};
    std::vector<std::string> errors;
    std::unique_ptr<engine::Engine> engine;
    bool loaded = false;
};

}  // namespace house_tests
