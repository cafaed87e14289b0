// SPDX-License-Identifier: MIT
#include <benchmark/benchmark.h>

#include "engine/flow/Task.h"
#include "engine/flow/Tween.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/CodeSceneSource.h"
#include "engine/scene/Scene.h"

namespace {
// Measures the engine's per-frame costs: update dispatch, whole frames, task resumption and tween
// stepping. Each benchmark fills a scene through the shared fixture, which loads it and runs one
// frame, and then times a single call in a loop. Reported items are components, tasks or tweens,
// so the rates read as cost per object.
struct Spinner : engine::Component {
    float angle = 0.0f;
    void OnUpdate() override { angle += 0.01f; }
};

// The engine is declared after the source it is built from, so it is destroyed first.
struct Fixture {
    engine::CodeSceneSource source;
    std::unique_ptr<engine::Engine> engine;
    explicit Fixture(std::function<void(engine::Scene&)> build) {
        source.Add("Bench", std::move(build));
        engine::EngineConfig config;
        config.fixedStep = 1.0 / 60.0;
        engine = std::make_unique<engine::Engine>(source, config);
        engine->Scenes().LoadNow("Bench");
        // One frame runs before any timing, which keeps first-frame work out of the results.
        engine->Frame();
    }
};

// Cost of the update dispatch alone: 10,000 components whose update does almost nothing.
void BM_UpdateDispatch_10000Components(benchmark::State& state) {
    Fixture fixture([](engine::Scene& s) {
        for (int i = 0; i < 100; ++i) {
            engine::Node& node = s.CreateNode("N" + std::to_string(i));
            // 100 nodes with 100 components each make the 10,000; the whole-frame benchmark
            // instead gives each of 10,000 nodes one component.
            for (int k = 0; k < 100; ++k) node.AddComponent<Spinner>();
        }
    });
    engine::Scene& scene = fixture.engine->GetScene();
    for (auto _ : state) scene.StartAndUpdate();
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_UpdateDispatch_10000Components);

// A whole frame of an idle scene with 10,000 components (every step of the frame, headless).
void BM_Frame_10000Components(benchmark::State& state) {
    Fixture fixture([](engine::Scene& s) {
        for (int i = 0; i < 10000; ++i) s.CreateNode("N" + std::to_string(i)).AddComponent<Spinner>();
    });
    for (auto _ : state) fixture.engine->Frame();
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_Frame_10000Components);

struct Waiter : engine::Component {
    engine::Task Loop() {
        // The loop never ends, so all the tasks are still waiting however many passes the
        // benchmark makes.
        for (;;) co_await engine::NextFrame();
    }
};

// 1,000 tasks each resumed every frame.
void BM_Tasks_1000(benchmark::State& state) {
    Fixture fixture([](engine::Scene& s) {
        for (int i = 0; i < 1000; ++i) {
            auto& w = s.CreateNode("W" + std::to_string(i)).AddComponent<Waiter>();
            (void)w;
        }
    });
    // Tasks are started here, after the fixture's first frame, not while the scene is being built.
    for (auto* w : fixture.engine->GetScene().FindAll<Waiter>()) w->StartTask(w->Loop());
    for (auto _ : state) fixture.engine->GetScene().RunDelayedCallsAndTasks();
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_Tasks_1000);

// 1,000 position tweens advanced one step.
void BM_Tweens_1000(benchmark::State& state) {
    Fixture fixture([](engine::Scene& s) {
        for (int i = 0; i < 1000; ++i) s.CreateNode("T" + std::to_string(i));
    });
    engine::Scene& scene = fixture.engine->GetScene();
    // The duration is far longer than any run: at 1/60 second a step, 1e9 seconds take 6e10 steps,
    // so no tween finishes and drops out of the measurement.
    for (engine::Node* node : scene.Roots()) engine::tween::Move(*node, {1.0f, 2.0f, 3.0f}, 1e9f);
    for (auto _ : state) scene.Tweens().Step(1.0f / 60.0f);
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_Tweens_1000);
}  // namespace
