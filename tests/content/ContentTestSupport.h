// SPDX-License-Identifier: MIT
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/content/ContentFiles.h"
#include "engine/content/SceneLoader.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Binding.h"
#include "engine/scene/Component.h"
#include "engine/scene/Scene.h"

namespace content_tests {

enum class Mood { Calm, Angry, Sleepy };

// A shared asset of the tests' own kind.
struct Tune {
    std::string notes;
};

// A component with a field of every kind, run-time state, and an operation.
class Gadget final : public engine::Component {
public:
    bool flag = false;
    int count = 0;
    float speed = 1.0f;
    std::string label;
    Mood mood = Mood::Calm;
    engine::Vec2 size{0.0f};
    engine::Vec3 offset{0.0f};
    engine::Quat turn = engine::kIdentity;
    engine::Color tint{1.0f};
    engine::Ref<engine::Node> target;
    engine::Ref<Gadget> partner;
    engine::AssetRef<Tune> tune;
    engine::Binding onPoke;
    std::vector<float> weights;
    std::vector<engine::Ref<engine::Node>> waypoints;
    std::vector<engine::Binding> signals;

    int pokes = 0;                   // run-time state: how many times Poke ran
    bool targetSetAtCreate = false;  // run-time state: the reference was resolved before OnCreate

    void Poke() { ++pokes; }
    static const engine::FieldTable& Fields();

private:
    void OnCreate() override { targetSetAtCreate = static_cast<bool>(target); }
};

// A component with one operation of its own, to bind to.
class Door final : public engine::Component {
public:
    bool open = false;
    void Open() { open = true; }
    static const engine::FieldTable& Fields();
};

// Registers the test components and the Tune asset kind (folder "tunes").
void RegisterTestKinds();

// Content held in memory, built into a scene of the test's own inside BeginLoad/EndLoad.
class InlineContent {
public:
    InlineContent();
    InlineContent& File(const std::string& name, const std::string& text);
    // Builds `file` and creates its components. True when the build had no error.
    bool Load(const std::string& file = "scenes/test.json");
    const std::vector<std::string>& Errors() const { return _errors; }
    std::string AllErrors() const;
    engine::Scene& GetScene() { return *_scene; }
    engine::Node* Find(const std::string& path) { return _scene->Find(path); }
    template <class T>
    T* Find(const std::string& path) {
        engine::Node* node = Find(path);
        return node ? node->GetComponent<T>() : nullptr;
    }
    engine::SceneLoader& Loader() { return _loader; }

private:
    engine::MemoryContentFiles _files;
    engine::SceneLoader _loader;
    std::unique_ptr<engine::Scene> _scene;
    std::vector<std::string> _errors;
};

}  // namespace content_tests
