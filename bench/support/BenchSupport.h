// SPDX-License-Identifier: MIT
#pragma once
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/Register.h"
#include "engine/audio/Audio.h"
#include "engine/core/Paths.h"
#include "engine/core/Prefs.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Engine.h"
#include "game/player/FirstPersonController.h"
#include "game/player/TovrinInputs.h"

namespace bench_support {

// What a benchmark of the game runs inside: a data folder of its own under the temporary folder, the settings
// store and the null sound device, open for the benchmark and closed after it, with every component known.
class GameSession {
public:
    explicit GameSession(const std::string& name) {
        const std::filesystem::path data = std::filesystem::temp_directory_path() / name;
        std::filesystem::create_directories(data);
        engine::Paths::SetDataDir(data);
        engine::Prefs::Open(data);
        engine::Audio::Open(engine::Audio::DeviceKind::Null);
        app::RegisterAllComponents();
    }
    ~GameSession() {
        engine::Audio::Close();
        engine::Prefs::Shutdown();
    }
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;
};

// A 1280x720 window without vsync and the renderer on it, for the windowed benchmarks. Run them under
// `xvfb-run -a -s "-screen 0 1280x720x24"`: Mesa's software rasteriser is held to two threads, the budget's
// two cores, unless LP_NUM_THREADS says otherwise. `error` says why when either cannot be had.
struct GlWindow {
    std::unique_ptr<engine::Window> window;
    std::unique_ptr<engine::Renderer> renderer;
    std::string error;

    // A window of `width` x `height` (the phone's 2340x1080 wants a screen that large: xvfb-run -s "-screen 0
    // 2340x1080x24").
    bool Open(int width = 1280, int height = 720) {
        setenv("LP_NUM_THREADS", "2", 0);
        if (!std::getenv("DISPLAY")) {
            error = "no display: run under xvfb-run";
            return false;
        }
        engine::WindowConfig config;
        config.vsync = false;
        config.width = width;
        config.height = height;
        window = engine::Window::Open(config, error);
        if (window) renderer = engine::Renderer::Create(error);
        return window && renderer;
    }
    // A windowed engine's configuration for this window, at a fixed 60 frames a second.
    engine::EngineConfig Config() const {
        engine::EngineConfig config;
        config.headless = false;
        config.fixedStep = 1.0 / 60.0;
        config.screenSize = window->DrawableSize();
        return config;
    }
    // The renderer draws `engine`'s scene at the render step of each of its frames.
    void DrawFrom(engine::Engine& engine) {
        engine.AddStepHook(engine::FrameStep::Render, [this, &engine] {
            renderer->SetRenderScale(scale);
            renderer->Render(engine.GetScene(), window->DrawableSize());
        });
    }
    float scale = 1.0f;  // the render scale the frames are drawn at
};

// CPU seconds the whole process (every thread, the software rasteriser's too) has used so far.
inline double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// CPU seconds the calling thread has used so far (the main thread: what is left of a frame on a phone, where
// the GPU does the pixels).
inline double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// The nearest-rank percentile `p` (0..100) of `values`, which it sorts.
inline double NearestRank(std::vector<double>& values, double p) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    const auto rank = static_cast<std::size_t>(std::ceil(p / 100.0 * static_cast<double>(values.size())));
    return values[std::clamp<std::size_t>(rank, 1, values.size()) - 1];
}

// Times frames of play, one an iteration (register the benchmark with UseManualTime): before each, the cat
// walks on and turns, as the stick and a finger's drag would, so that it wanders the rooms in a circle,
// knocking things over; `frame` runs the frame. A strike reloads the house behind the cat's closed eyes: that
// frame is a scene load, not a frame of play, so it is counted in "reloads" and not timed. The cat is looked
// up each frame, as a reload makes a new one. "cpuMs" is the CPU time of every thread a timed frame took
// (steadier than the wall clock on a shared machine, and what the cores of a budget must supply), "mainCpuMs"
// the main thread's share of it; "meanMs", "p95Ms" and "p99Ms" are of the timed frames' wall times (nearest
// rank).
inline void TimeWanderingCat(benchmark::State& state, engine::Engine& engine,
                             const std::function<void()>& frame) {
    int reloads = 0;
    double cpu = 0.0;
    double mainCpu = 0.0;
    std::vector<double> frameMs;
    for (auto _ : state) {
        for (;;) {
            auto* cat = game::FirstPersonController::Instance->GetComponent<game::TovrinInputs>();
            cat->MoveInput({0.0f, 1.0f});
            cat->LookInput({60.0f, 0.0f});
            const int loads = engine.Scenes().LoadCount();
            const double cpuStart = ProcessCpuSeconds();
            const double mainStart = ThreadCpuSeconds();
            const auto start = std::chrono::steady_clock::now();
            frame();
            const auto end = std::chrono::steady_clock::now();
            if (engine.Scenes().LoadCount() == loads) {
                const double seconds = std::chrono::duration<double>(end - start).count();
                state.SetIterationTime(seconds);
                cpu += ProcessCpuSeconds() - cpuStart;
                mainCpu += ThreadCpuSeconds() - mainStart;
                frameMs.push_back(seconds * 1e3);
                break;
            }
            ++reloads;
        }
    }
    state.counters["reloads"] = reloads;
    state.counters["cpuMs"] = benchmark::Counter(cpu * 1e3, benchmark::Counter::kAvgIterations);
    state.counters["mainCpuMs"] = benchmark::Counter(mainCpu * 1e3, benchmark::Counter::kAvgIterations);
    double sum = 0.0;
    for (double ms : frameMs) sum += ms;
    state.counters["meanMs"] = frameMs.empty() ? 0.0 : sum / static_cast<double>(frameMs.size());
    state.counters["p95Ms"] = NearestRank(frameMs, 95.0);
    state.counters["p99Ms"] = NearestRank(frameMs, 99.0);
}

}  // namespace bench_support
