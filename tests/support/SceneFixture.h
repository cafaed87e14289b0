// SPDX-License-Identifier: MIT
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Input.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/CodeSceneSource.h"
#include "tests/support/CapturingLog.h"
#include "tests/support/TempDir.h"

namespace testing_support {

// Queues a finger's event for the next frame, as the platform delivers one (screen pixels, origin
// bottom-left).
void QueueTouch(engine::TouchPhase phase, int id, engine::Vec2 position);

// A headless engine for one test: a scene built by code (or, once content is loaded, from a file), frames
// stepped at a fixed rate, a seeded random source, injected input, nodes found by path, and the log captured.
// The settings store lives in a temporary folder of the test's own.
class SceneFixture {
public:
    static constexpr double kStep = 1.0 / 60.0;

    // Frames are `step` seconds long.
    explicit SceneFixture(std::function<void(engine::Scene&)> build, std::uint64_t seed = 1,
                          float step = kStep);
    SceneFixture();  // an empty scene
    ~SceneFixture();

    engine::Engine& GetEngine() { return *_engine; }
    engine::Scene& GetScene() { return _engine->GetScene(); }
    // Adds another scene the test can load by name.
    void AddScene(const std::string& name, std::function<void(engine::Scene&)> build);

    void Step(int frames = 1);
    // Steps until `seconds` of game time have passed.
    void StepSeconds(float seconds);
    engine::Node* Find(const std::string& path) { return GetScene().Find(path); }
    template <class T>
    T* Find(const std::string& path) {
        engine::Node* node = Find(path);
        return node ? node->GetComponent<T>() : nullptr;
    }

    void Touch(engine::TouchPhase phase, int id, engine::Vec2 position);
    void Key(const std::string& name, bool down);
    void Pointer(bool press, engine::Vec2 position);
    // The system takes the held pointer (focus lost, pointer locked).
    void CancelPointer();

    const CapturingLog& Log() const { return _log; }
    const TempDir& DataDir() const { return _dataDir; }

private:
    CapturingLog _log;
    TempDir _dataDir;
    engine::CodeSceneSource _source;
    std::unique_ptr<engine::Engine> _engine;
};

}  // namespace testing_support
