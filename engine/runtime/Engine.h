// SPDX-License-Identifier: MIT
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/FrameStep.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

namespace engine {

struct EngineConfig {
    bool headless = true;
    double fixedStep = 0.0;  // seconds per frame; 0: real frame time (capped at Time::kMaxFrameTime)
    std::uint64_t seed = 1;
    Vec2 screenSize{1280.0f, 720.0f};
};

// Runs frames. A frame, windowed or headless, goes through the steps of kFrameSteps (FrameStep.h) in order;
// in each, the engine does its own work of the step, then the scene's systems that take part in it run, then
// the hooks added for it.
class Engine {
public:
    Engine(SceneSource& source, EngineConfig config);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine* Current() { return _current; }

    Scene& GetScene() { return _scene; }
    SceneManager& Scenes() { return _scenes; }
    const EngineConfig& Config() const { return _config; }

    // Runs one frame. `realSeconds` is the time the last frame took; a fixed step replaces it.
    void Frame(double realSeconds = 0.0);

    // Work of the application that belongs to a step but not to a scene (the renderer draws at Render).
    void AddStepHook(FrameStep step, std::function<void()> hook);
    // Called at the start of each frame, before the input state is built, with the number of the frame
    // about to run (the first frame is 1) and the game time it will have: input scripts queue events here.
    void SetInputFeeder(std::function<void(std::int64_t frame, double time)> feeder) {
        _feeder = std::move(feeder);
    }
    // Called at the very end of each frame, after the End of frame step (dumps, screenshots).
    void SetFrameEndHook(std::function<void(std::int64_t frame)> hook) { _frameEnd = std::move(hook); }

    // Sees every bound operation that CallOperation found and called (the input recorder).
    void SetCallObserver(std::function<void(std::string_view path, std::string_view operation)> observer) {
        _callObserver = std::move(observer);
    }

    // Calls a named operation on the first component of the node at `path` that offers it, as a bound button
    // does. False (and a log line) when the node or the operation does not exist.
    bool CallOperation(std::string_view path, std::string_view operation);
    // The same without the log line: on false, `problem` says what was missing.
    bool CallOperation(std::string_view path, std::string_view operation, std::string& problem);

private:
    // The engine's own work of `step` (the scene's systems do the rest).
    void RunOwnWork(FrameStep step, double seconds);

    static inline Engine* _current = nullptr;
    EngineConfig _config;
    Scene _scene;
    SceneManager _scenes;
    std::array<std::vector<std::function<void()>>, kFrameSteps.size()> _hooks;  // per step
    std::function<void(std::int64_t, double)> _feeder;
    std::function<void(std::int64_t)> _frameEnd;
    std::function<void(std::string_view, std::string_view)> _callObserver;
};

}  // namespace engine
