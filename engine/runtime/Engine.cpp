// SPDX-License-Identifier: MIT
#include "engine/runtime/Engine.h"

#include <algorithm>

#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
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

void Engine::AddStepHook(FrameStep step, std::function<void()> hook) {
    _hooks[static_cast<std::size_t>(step)].push_back(std::move(hook));
}

void Engine::Frame(double realSeconds) {
    const double seconds =
        _config.fixedStep > 0.0 ? _config.fixedStep : std::min(realSeconds, Time::kMaxFrameTime);
    for (const FrameStepInfo& info : kFrameSteps) {
        if (info.windowedOnly && _config.headless) continue;
        RunOwnWork(info.step, seconds);
        _scene.RunSystems(info.step);
        for (const auto& hook : _hooks[static_cast<std::size_t>(info.step)]) hook();
    }
    if (_frameEnd) _frameEnd(Time::FrameCount());
}

void Engine::RunOwnWork(FrameStep step, double seconds) {
    switch (step) {
        case FrameStep::Input:
            // What the platform (or a script) queued since the last frame becomes this frame's state.
            if (_feeder) _feeder(Time::FrameCount() + 1, Time::NowAfter(seconds));
            Input::Current().BeginFrame();
            // The system may end a game that lost the player's attention without a word: what the player
            // set is written now (a refused disk is logged by the store).
            if (Input::Current().FocusLostThisFrame() && !Prefs::File().empty()) Prefs::Flush();
            break;
        case FrameStep::Time:
            Time::Advance(seconds);
            break;
        case FrameStep::StartAndUpdate:
            _scene.StartAndUpdate();
            break;
        case FrameStep::CallsAndTasks:
            _scene.RunDelayedCallsAndTasks();
            break;
        case FrameStep::Tweens:
            _scene.RunTweens();
            break;
        case FrameStep::LateUpdate:
            _scene.LateUpdate();
            break;
        case FrameStep::EndOfFrame:
            // The load first: the old scene's destroyed nodes go with it, and whatever the new scene destroys
            // as it is created (a duplicate service) goes too, so the next frame starts with nothing pending.
            _scenes.ApplyPending();
            _scene.FlushDestroyed();
            break;
        case FrameStep::Physics:
        case FrameStep::Navigation:
        case FrameStep::Animation:
        case FrameStep::Camera:
        case FrameStep::Audio:
        case FrameStep::Render:
            break;  // the scene's systems and the application's hooks do these
    }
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
        if (_callObserver) _callObserver(path, operation);
        if (c->IsLive()) _scene.Call(*c, "a bound operation", [&] { table.Call(*c, operation); });
        return true;
    }
    problem = "nothing on " + std::string(path) + " offers the operation \"" + std::string(operation) + "\"";
    return false;
}

}  // namespace engine
