// SPDX-License-Identifier: MIT
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "app/Register.h"
#include "app/Scenes.h"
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

// A whole windowed frame of the game itself: the shipped sandbox at 1280x720 with its controls drawn over it,
// while the cat walks and turns through the rooms (so the view, the shadow map's redraws and the granny's
// chase all change as in play). Frames that reload the house after a strike are left out of the timing.
void BM_RenderFrame_Sandbox_720p(benchmark::State& state) {
    const bench_support::GameSession session("gingerpaw_bench_render");
    {
        bench_support::GlWindow gl;
        if (!gl.Open()) {
            state.SkipWithError(gl.error.c_str());
            return;
        }
        engine::Window* window = gl.window.get();
        engine::Renderer* renderer = gl.renderer.get();
        app::GameScenes scenes;
        if (!scenes.Open()) {
            state.SkipWithError("the content does not load");
            return;
        }
        engine::Engine runner(scenes.Source(), gl.Config());
        runner.Scenes().SetBuildList(scenes.BuildList());
        gl.DrawFrom(runner);
        auto ui =
            engine::UiOverlay::Create([&]() -> const engine::Scene& { return runner.GetScene(); }, gl.error);
        if (!ui || !runner.Scenes().LoadNow("SandboxScene") || !game::FirstPersonController::Instance) {
            state.SkipWithError("the sandbox does not open");
            return;
        }
        for (int i = 0; i < 30; ++i) {
            runner.Frame();
            window->SwapBuffers();
        }
        bench_support::TimeWanderingCat(state, runner, [&] {
            runner.Frame();
            window->SwapBuffers();
            renderer->Finish();
        });
        const engine::Renderer::Stats& stats = renderer->LastStats();
        state.counters["drawCalls"] = stats.drawCalls;
        state.counters["triangles"] = stats.triangles;
    }
}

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
    engineConfig.fixedStep = 1.0f / 60.0f;
    engineConfig.screenSize = window->DrawableSize();
    engine::Engine runner(source, engineConfig);
    runner.AddPhaseHook(engine::FramePhase::Render,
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
