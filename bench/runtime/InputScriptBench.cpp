// SPDX-License-Identifier: MIT
// Input scripts: reading one, and feeding its events to the engine over a whole headless run.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/runtime/Engine.h"
#include "engine/runtime/InputScript.h"
#include "engine/scene/CodeSceneSource.h"

namespace {
constexpr int kFrames = 5000;

// `count` events spread evenly over the run: ten fingers that begin, move and end, and a key pressed and
// released, a few on every frame, with every twentieth event timed in seconds instead of by frame.
std::string ScriptText(int count) {
    std::string text = "[";
    for (int i = 0; i < count; ++i) {
        const long long frame = 1 + static_cast<long long>(i) * kFrames / (count > 0 ? count : 1);
        const std::string when = i % 20 == 19 ? "\"t\": " + std::to_string(static_cast<double>(frame) / 60.0)
                                              : "\"frame\": " + std::to_string(frame);
        const int finger = i % 10;
        const int step = (i / 10) % 8;
        const std::string x = std::to_string(100 + (i % 977));
        if (i > 0) text += ",\n";
        if (i % 11 == 10) {
            text += "{" + when + ", \"key\": \"W\", \"down\": " + (step % 2 == 0 ? "true" : "false") + "}";
        } else {
            const char* phase = step == 0 ? "began" : step == 7 ? "ended" : "moved";
            text += "{" + when + ", \"touch\": \"" + phase + "\", \"id\": " + std::to_string(finger) +
                    ", \"x\": " + x + ", \"y\": 300}";
        }
    }
    return text + "]";
}

engine::InputScript ParsedScript(int count) {
    std::string error;
    auto script = engine::InputScript::Parse(ScriptText(count), "bench.json", error);
    if (!script) std::abort();
    return std::move(*script);
}

// A whole headless run of an empty scene, 5,000 frames, with a script of range(0) events attached.
void BM_InputScript_Feed5000Frames(benchmark::State& state) {
    const engine::InputScript parsed = ParsedScript(static_cast<int>(state.range(0)));
    engine::CodeSceneSource source;
    source.Add("Bench", [](engine::Scene& s) { s.CreateNode("Root"); });
    engine::EngineConfig config;
    config.fixedStep = 1.0f / 60.0f;
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = std::make_unique<engine::Engine>(source, config);
        engine->Scenes().LoadNow("Bench");
        engine::InputScript script = parsed;
        script.Attach(*engine);
        state.ResumeTiming();
        for (int frame = 0; frame < kFrames; ++frame) engine->Frame();
        state.PauseTiming();
        engine.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kFrames);
}
BENCHMARK(BM_InputScript_Feed5000Frames)->Arg(0)->Arg(100000)->Unit(benchmark::kMillisecond);

// Reading a script of 100,000 events from its text.
void BM_InputScript_Parse100000Events(benchmark::State& state) {
    const std::string text = ScriptText(100000);
    for (auto _ : state) {
        std::string error;
        auto script = engine::InputScript::Parse(text, "bench.json", error);
        benchmark::DoNotOptimize(script);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<long long>(text.size()));
}
BENCHMARK(BM_InputScript_Parse100000Events)->Unit(benchmark::kMillisecond);
}  // namespace
