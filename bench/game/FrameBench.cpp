// SPDX-License-Identifier: MIT
// A whole frame of the sandbox scene as the game ships it, headless (logic, physics, navigation, animation,
// the camera rig), while the cat walks and turns in a circle through the rooms, knocking things over; the
// granny comes, chases and strikes, and the house starts again. The same for the story house, where the black
// cat walks its round, hisses at the cat and freezes at the crashes, and the granny catches whichever cat she
// finds.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

#include "app/Register.h"
#include "app/Scenes.h"
#include "bench/support/BenchSupport.h"
#include "engine/audio/Audio.h"
#include "engine/core/Paths.h"
#include "engine/core/Prefs.h"
#include "engine/runtime/Engine.h"
#include "game/player/FirstPersonController.h"
#include "game/player/TovrinInputs.h"

namespace {
void FramesOf(benchmark::State& state, const char* sceneName) {
    const bench_support::GameSession session("gingerpaw_bench_game");
    {
        app::GameScenes scenes;
        if (!scenes.Open()) {
            state.SkipWithError("the content does not load");
            return;
        }
        engine::EngineConfig config;
        config.headless = true;
        config.fixedStep = 1.0 / 60.0;
        engine::Engine engine(scenes.Source(), config);
        engine.Scenes().SetBuildList(scenes.BuildList());
        engine.Scenes().LoadNow(sceneName);
        if (!game::FirstPersonController::Instance) {
            state.SkipWithError("the house has no cat");
            return;
        }
        for (int frame = 0; frame < 60; ++frame) engine.Frame();
        bench_support::TimeWanderingCat(state, engine, [&] { engine.Frame(); });
    }
}
void BM_Frame_SandboxHeadless(benchmark::State& state) {
    FramesOf(state, "SandboxScene");
}
void BM_Frame_StoryHeadless(benchmark::State& state) {
    FramesOf(state, "StoryScene");
}
BENCHMARK(BM_Frame_SandboxHeadless)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Frame_StoryHeadless)->UseManualTime()->Unit(benchmark::kMicrosecond);
}  // namespace
