// SPDX-License-Identifier: MIT
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "app/Register.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"
#include "engine/render/VirtualCamera.h"
#include "engine/render/ShowcaseScene.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/CodeSceneSource.h"

namespace {
// A whole windowed frame of the showcase room at 1280x720: the engine's frame, the renderer, the swap.
// Run it under `xvfb-run -a -s "-screen 0 1280x720x24"` with LIBGL_ALWAYS_SOFTWARE=1; Mesa's software
// rasteriser is held to two threads, the budget's two cores. With `walking` the camera moves every frame,
// so the sun's shadow map is drawn again each frame (a still view reuses it).
void RenderFrame(benchmark::State& state, bool walking) {
    setenv("LP_NUM_THREADS", "2", 0);
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no display: run under xvfb-run");
        return;
    }
    app::RegisterAllComponents();
    engine::WindowConfig config;
    config.vsync = false;
    std::string error;
    auto window = engine::Window::Open(config, error);
    if (!window) {
        state.SkipWithError(error.c_str());
        return;
    }
    auto renderer = engine::Renderer::Create(error);
    if (!renderer) {
        state.SkipWithError(error.c_str());
        return;
    }
    engine::CodeSceneSource source;
    source.Add(engine::ShowcaseScene::kName, engine::ShowcaseScene::Build);
    engine::EngineConfig engineConfig;
    engineConfig.headless = false;
    engineConfig.fixedStep = 1.0f / 60.0f;
    engineConfig.screenSize = window->DrawableSize();
    engine::Engine runner(source, engineConfig);
    runner.AddPhaseHook(engine::FramePhase::Render, [&] { renderer->Render(runner.GetScene(), window->DrawableSize()); });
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
void BM_RenderFrame_720p(benchmark::State& state) { RenderFrame(state, false); }
void BM_RenderFrame_720p_Walking(benchmark::State& state) { RenderFrame(state, true); }
BENCHMARK(BM_RenderFrame_720p)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->MinTime(2.0);
BENCHMARK(BM_RenderFrame_720p_Walking)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->MinTime(2.0);
}  // namespace
