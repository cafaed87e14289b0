// SPDX-License-Identifier: MIT
#include "engine/runtime/Engine.h"

#include <algorithm>

#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

Engine::Engine(SceneSource& source, EngineConfig config) : _config(config), _scenes(_scene, source) {
    _current = this;
    _scenes.MakeCurrent();
    Time::Reset();
    Input::Current().Reset();
    Input::Current().SetScreenSize(config.screenSize);
    Random::Seed(config.seed);
}

Engine::~Engine() {
    _scene.Clear();
    if (_current == this) _current = nullptr;
}

void Engine::AddPhaseHook(FramePhase phase, std::function<void()> hook) {
    _hooks[phase].push_back(std::move(hook));
}

void Engine::RunHooks(FramePhase phase) {
    const auto it = _hooks.find(phase);
    if (it == _hooks.end()) return;
    for (const auto& hook : it->second) hook();
}

void Engine::Frame(float realSeconds) {
    const float step =
        _config.fixedStep > 0.0f ? _config.fixedStep : std::min(realSeconds, Time::kMaxFrameTime);

    // 1. Input: what the platform (or a script) queued since the last frame becomes this frame's state.
    if (_feeder) _feeder(Time::FrameCount() + 1, Time::Now() + step * Time::TimeScale());
    Input::Current().BeginFrame();
    // 2. Time. Then whatever reads the input for everyone (the on-screen controls) does, with this frame's
    // time.
    Time::Advance(step);
    _scene.RunPhase(FramePhase::Input);
    RunHooks(FramePhase::Input);
    // 3. Physics.
    _scene.RunPhase(FramePhase::Physics);
    RunHooks(FramePhase::Physics);
    // 4. Start, then update.
    _scene.StartAndUpdate();
    // 5 and 6. Delayed calls and tasks, then tweens.
    _scene.RunDelayedCallsAndTasks();
    _scene.RunTweens();
    // 7 and 8. Navigation, animation (with the IK pass).
    _scene.RunPhase(FramePhase::Navigation);
    RunHooks(FramePhase::Navigation);
    _scene.RunPhase(FramePhase::Animation);
    RunHooks(FramePhase::Animation);
    // 9. Late update.
    _scene.LateUpdate();
    // 10 and 11. The camera rig places the main camera; windowed runs draw.
    _scene.RunPhase(FramePhase::Camera);
    RunHooks(FramePhase::Camera);
    if (!_config.headless) {
        _scene.RunPhase(FramePhase::Render);
        RunHooks(FramePhase::Render);
    }
    // 12. End of frame.
    _scene.FlushDestroyed();
    _scenes.ApplyPending();
    if (_frameEnd) _frameEnd(Time::FrameCount());
}

bool Engine::CallOperation(std::string_view path, std::string_view operation) {
    std::string problem;
    if (CallOperation(path, operation, problem)) return true;
    Log::Warning("input: " + problem);
    return false;
}

bool Engine::CallOperation(std::string_view path, std::string_view operation, std::string& problem) {
    Node* node = _scene.Find(path);
    if (!node) {
        problem = "no node at " + std::string(path) + " for the call \"" + std::string(operation) + "\"";
        return false;
    }
    for (Component* c : node->GetComponents<Component>()) {
        const FieldTable& table = ComponentRegistry::FieldsOf(*c);
        if (!table.HasOperation(operation)) continue;
        if (c->IsLive()) _scene.Call(*c, "a bound operation", [&] { table.Call(*c, operation); });
        return true;
    }
    problem = "nothing on " + std::string(path) + " offers the operation \"" + std::string(operation) + "\"";
    return false;
}

}  // namespace engine
