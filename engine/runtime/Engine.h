// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

namespace engine {

struct EngineConfig {
    bool headless = true;
    float fixedStep = 0.0f;  // seconds per frame; 0: real frame time (capped at Time::kMaxFrameTime)
    std::uint64_t seed = 1;
    Vec2 screenSize{1280.0f, 720.0f};
};

// Runs frames. One frame, windowed or headless, in this order:
//   1 input  2 time  3 physics  4 start + update  5 delayed calls, tasks  6 tweens  7 navigation
//   8 animation  9 late update  10 camera rig  11 render  12 end of frame: scene load, destroyed nodes go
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
    void Frame(float realSeconds = 0.0f);

    // Work of the application that belongs to a phase but not to a scene (the renderer draws at Render).
    void AddPhaseHook(FramePhase phase, std::function<void()> hook);
    // Called at the start of each frame, before the input state is built, with the number of the frame
    // about to run (the first frame is 1) and the game time it will have: input scripts queue events here.
    void SetInputFeeder(std::function<void(std::int64_t frame, float time)> feeder) {
        _feeder = std::move(feeder);
    }
    // Called at the very end of each frame, after step 12 (dumps, screenshots).
    void SetFrameEndHook(std::function<void(std::int64_t frame)> hook) { _frameEnd = std::move(hook); }

    // Calls a named operation on the first component of the node at `path` that offers it, as a bound button
    // does. False (and a log line) when the node or the operation does not exist.
    bool CallOperation(std::string_view path, std::string_view operation);
    // The same without the log line: on false, `problem` says what was missing.
    bool CallOperation(std::string_view path, std::string_view operation, std::string& problem);

private:
    void RunHooks(FramePhase phase);

    static inline Engine* _current = nullptr;
    EngineConfig _config;
    Scene _scene;
    SceneManager _scenes;
    std::map<FramePhase, std::vector<std::function<void()>>> _hooks;
    std::function<void(std::int64_t, float)> _feeder;
    std::function<void(std::int64_t)> _frameEnd;
};

}  // namespace engine
