// SPDX-License-Identifier: MIT
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>

#include <iostream>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/Register.h"
#include "app/Scenes.h"
#include "bench/render/RenderHouse.h"
#include "bench/support/BenchSupport.h"
#include "engine/audio/Audio.h"
#include "engine/core/Paths.h"
#include "engine/core/Prefs.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShowcaseScene.h"
#include "engine/render/VirtualCamera.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/CodeSceneSource.h"
#include "engine/ui/UiOverlay.h"
#include "game/player/FirstPersonController.h"
#include "game/player/TovrinInputs.h"

namespace {
// A whole windowed frame of the showcase room at 1280x720: the engine's frame, the renderer, the swap (see
// bench_support::GlWindow for how to run it). With `walking` the camera moves every frame: the view changes,
// the static shadows stay.
void RenderFrame(benchmark::State& state, bool walking) {
    app::RegisterAllComponents();
    bench_support::GlWindow gl;
    if (!gl.Open()) {
        state.SkipWithError(gl.error.c_str());
        return;
    }
    engine::Window* window = gl.window.get();
    engine::Renderer* renderer = gl.renderer.get();
    engine::CodeSceneSource source;
    source.Add(engine::ShowcaseScene::kName, engine::ShowcaseScene::Build);
    engine::Engine runner(source, gl.Config());
    gl.DrawFrom(runner);
    runner.Scenes().LoadNow(engine::ShowcaseScene::kName);
    for (int i = 0; i < 10; ++i) {
        runner.Frame();
        window->SwapBuffers();
    }
    engine::Node* eye = runner.GetScene().Find("/Room/ShowcaseCamera");
    const engine::Vec3 start = eye->GetTransform().Position();
    int step = 0;
    for (auto _ : state) {
        if (walking) {
            const float t = static_cast<float>(step++ % 240) / 240.0f;
            eye->GetTransform().SetPosition(start + engine::Vec3(-1.2f * t, 0.0f, 0.8f * t));
        }
        runner.Frame();
        window->SwapBuffers();
        renderer->Finish();
    }
    const engine::Renderer::Stats& stats = renderer->LastStats();
    state.counters["drawCalls"] = stats.drawCalls;
    state.counters["shadowDrawCalls"] = stats.shadowDrawCalls;
    state.counters["triangles"] = stats.triangles;
    state.counters["staticGroups"] = stats.staticGroups;
}
void BM_RenderFrame_720p(benchmark::State& state) {
    RenderFrame(state, false);
}
void BM_RenderFrame_720p_Walking(benchmark::State& state) {
    RenderFrame(state, true);
}

// The shipped sandbox on a 1280x720 window with its controls drawn over it, 30 frames in.
struct SandboxOnScreen {
    bench_support::GlWindow gl;
    app::GameScenes scenes;
    std::unique_ptr<engine::Engine> runner;
    std::unique_ptr<engine::UiOverlay> ui;

    bool Open(benchmark::State& state, int width = 1280, int height = 720) {
        if (!gl.Open(width, height)) {
            state.SkipWithError(gl.error.c_str());
            return false;
        }
        if (!scenes.Open()) {
            state.SkipWithError("the content does not load");
            return false;
        }
        runner = std::make_unique<engine::Engine>(scenes.Source(), gl.Config());
        runner->Scenes().SetBuildList(scenes.BuildList());
        gl.DrawFrom(*runner);
        ui = engine::UiOverlay::Create([this]() -> const engine::Scene& { return runner->GetScene(); },
                                       gl.error);
        if (!ui || !runner->Scenes().LoadNow("SandboxScene") || !game::FirstPersonController::Instance) {
            state.SkipWithError("the sandbox does not open");
            return false;
        }
        for (int i = 0; i < 30; ++i) Frame();
        return true;
    }
    // One frame of the game, shown and finished.
    void Frame() {
        runner->Frame();
        gl.window->SwapBuffers();
        gl.renderer->Finish();
    }
};

// A whole windowed frame of the game itself, while the cat walks and turns through the rooms (so the view,
// the shadow map's redraws and the granny's chase all change as in play). Frames that reload the house after
// a strike are left out of the timing.
// `scale` is the render scale (see Renderer::SetRenderScale); the game's own default for the screen when
// not given.
void SandboxFrames(benchmark::State& state, int width, int height, std::optional<float> scale = 1.0f) {
    const bench_support::GameSession session("gingerpaw_bench_render");
    SandboxOnScreen game;
    const engine::Vec2 size(static_cast<float>(width), static_cast<float>(height));
    game.gl.scale = scale ? *scale : engine::Renderer::DefaultRenderScale(size);
    if (!game.Open(state, width, height)) return;
    const engine::Vec2 drawn = game.gl.window->DrawableSize();
    if (drawn.x != static_cast<float>(width) || drawn.y != static_cast<float>(height)) {
        state.SkipWithError("the window is smaller than asked for: the screen must be at least that large");
        return;
    }
    bench_support::TimeWanderingCat(state, *game.runner, [&] { game.Frame(); });
    const engine::Renderer::Stats& stats = game.gl.renderer->LastStats();
    state.counters["drawCalls"] = stats.drawCalls;
    state.counters["triangles"] = stats.triangles;
    state.counters["shadowDrawCalls"] = stats.shadowDrawCalls;
    state.counters["renderScale"] = game.gl.renderer->RenderScale();
}
void BM_RenderFrame_Sandbox_720p(benchmark::State& state) {
    SandboxFrames(state, 1280, 720);
}
// A phone's screen, the scene drawn at its full size.
void BM_RenderFrame_Sandbox_Phone2340x1080(benchmark::State& state) {
    SandboxFrames(state, 2340, 1080);
}
// The same at the game's default render scale for that screen.
void BM_RenderFrame_Sandbox_Phone2340x1080_DefaultScale(benchmark::State& state) {
    SandboxFrames(state, 2340, 1080, std::nullopt);
}

// The house starting again after a strike, as the player waits for it behind the cat's closed eyes: from the
// frame that asks for "SandboxScene" to the end of the first frame of the new house on the screen (the scene
// built, the navigation mesh, the physics world, the static geometry merged and uploaded, drawn).
void BM_SandboxReload_720p(benchmark::State& state) {
    const bench_support::GameSession session("gingerpaw_bench_reload");
    SandboxOnScreen game;
    if (!game.Open(state)) return;
    for (auto _ : state) {
        const int loads = game.runner->Scenes().LoadCount();
        const auto start = std::chrono::steady_clock::now();
        game.runner->Scenes().LoadScene("SandboxScene");
        game.Frame();
        game.Frame();
        const auto end = std::chrono::steady_clock::now();
        if (game.runner->Scenes().LoadCount() != loads + 1) {
            state.SkipWithError("the sandbox did not load again");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
}

// The house level drawn, as another engine draws the very same scene: 120 frames of warm-up, then 600 timed
// while the camera walks the middle room's square. A frame is the wall time from one frame's start to the
// next (the engine's frame, drawing, the swap). Prints the level's JSON line, frame times to the nearest rank
// (run it as docs/PERFORMANCE.md says: LP_NUM_THREADS=2 on two pinned cores under Xvfb).
void BM_RenderHouse_720p(benchmark::State& state) {
    app::RegisterAllComponents();
    bench_support::GlWindow gl;
    if (!gl.Open(1280, 720)) {
        state.SkipWithError(gl.error.c_str());
        return;
    }
    engine::CodeSceneSource source;
    source.Add(bench_render::RenderHouse::kName, bench_render::RenderHouse::Build);
    engine::Engine runner(source, gl.Config());
    gl.DrawFrom(runner);
    if (!runner.Scenes().LoadNow(bench_render::RenderHouse::kName)) {
        state.SkipWithError("the house level does not load");
        return;
    }
    bench_render::HouseWalk walk(*runner.GetScene().Find("/MainCamera"));
    const auto frame = [&] {
        walk.Step(1.0f / 60.0f);
        runner.Frame();
        gl.window->SwapBuffers();
        gl.renderer->Finish();
    };
    for (int i = 0; i < 120; ++i) frame();
    std::vector<double> frameMs;
    auto last = std::chrono::steady_clock::now();
    for (auto _ : state) {
        frame();
        const auto now = std::chrono::steady_clock::now();
        const double seconds = std::chrono::duration<double>(now - last).count();
        last = now;
        state.SetIterationTime(seconds);
        frameMs.push_back(seconds * 1e3);
    }
    double sum = 0.0;
    for (double ms : frameMs) sum += ms;
    const double mean = frameMs.empty() ? 0.0 : sum / static_cast<double>(frameMs.size());
    const int drawCalls = gl.renderer->LastStats().drawCalls;
    const nlohmann::ordered_json line = {{"scenario", "render_house"},
                                         {"frames", frameMs.size()},
                                         {"p50_ms", bench_support::NearestRank(frameMs, 50.0)},
                                         {"p95_ms", bench_support::NearestRank(frameMs, 95.0)},
                                         {"p99_ms", bench_support::NearestRank(frameMs, 99.0)},
                                         {"mean_ms", mean},
                                         {"draw_calls", drawCalls}};
    std::cout << line.dump() << std::endl;
    // GP_RENDER_HOUSE_PNG=FILE keeps the last frame, to look at.
    if (const char* png = std::getenv("GP_RENDER_HOUSE_PNG")) {
        std::string error;
        if (!gl.renderer->WriteScreenshot(png, error)) state.SkipWithError(error.c_str());
    }
    state.counters["p50Ms"] = line["p50_ms"].get<double>();
    state.counters["p95Ms"] = line["p95_ms"].get<double>();
    state.counters["p99Ms"] = line["p99_ms"].get<double>();
    state.counters["drawCalls"] = drawCalls;
    state.counters["shadowDrawCalls"] = gl.renderer->LastStats().shadowDrawCalls;
}
BENCHMARK(BM_RenderHouse_720p)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(600);

BENCHMARK(BM_RenderFrame_720p)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->MinTime(2.0);
BENCHMARK(BM_RenderFrame_720p_Walking)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->MinTime(2.0);
BENCHMARK(BM_RenderFrame_Sandbox_720p)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Repetitions(5)
    ->MinTime(2.0);
BENCHMARK(BM_RenderFrame_Sandbox_Phone2340x1080)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Repetitions(5)
    ->MinTime(2.0);
BENCHMARK(BM_RenderFrame_Sandbox_Phone2340x1080_DefaultScale)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Repetitions(5)
    ->MinTime(2.0);
BENCHMARK(BM_SandboxReload_720p)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Repetitions(5)
    ->MinTime(1.0);
}  // namespace
namespace {
void BM_Empty(benchmark::State& state) {
    setenv("LP_NUM_THREADS", "2", 0);
    app::RegisterAllComponents();
    engine::WindowConfig config;
    config.vsync = false;
    std::string error;
    auto window = engine::Window::Open(config, error);
    auto renderer = engine::Renderer::Create(error);
    engine::CodeSceneSource source;
    source.Add("E", [](engine::Scene&) {});
    engine::EngineConfig engineConfig;
    engineConfig.headless = false;
    engineConfig.fixedStep = 1.0 / 60.0;
    engineConfig.screenSize = window->DrawableSize();
    engine::Engine runner(source, engineConfig);
    runner.AddStepHook(engine::FrameStep::Render,
                       [&] { renderer->Render(runner.GetScene(), window->DrawableSize()); });
    runner.Scenes().LoadNow("E");
    for (auto _ : state) {
        runner.Frame();
        if (!std::getenv("NOSWAP")) window->SwapBuffers();
        renderer->Finish();
    }
}
BENCHMARK(BM_Empty)->Unit(benchmark::kMillisecond)->UseRealTime();
}  // namespace
