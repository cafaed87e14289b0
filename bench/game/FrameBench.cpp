// SPDX-License-Identifier: MIT
// A whole frame of the sandbox scene as the game ships it, headless (logic, physics, navigation, animation,
// the camera rig), while the cat walks and turns in a circle through the rooms, knocking things over; the
// granny comes, chases and strikes, and the house starts again.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

#include "app/Register.h"
#include "app/Scenes.h"
#include "engine/audio/Audio.h"
#include "engine/core/Paths.h"
#include "engine/core/Prefs.h"
#include "engine/runtime/Engine.h"
#include "game/player/FirstPersonController.h"
#include "game/player/TovrinInputs.h"

namespace {
void BM_Frame_SandboxHeadless(benchmark::State& state) {
    const std::filesystem::path data = std::filesystem::temp_directory_path() / "gingerpaw_bench_game";
    std::filesystem::create_directories(data);
    engine::Paths::SetDataDir(data);
    engine::Prefs::Open(data);
    engine::Audio::Open(engine::Audio::DeviceKind::Null);
    app::RegisterAllComponents();
    {
        app::GameScenes scenes;
        if (!scenes.Open()) {
            state.SkipWithError("the content does not load");
            return;
        }
        engine::EngineConfig config;
        config.headless = true;
        config.fixedStep = 1.0f / 60.0f;
        engine::Engine engine(scenes.Source(), config);
        engine.Scenes().SetBuildList(scenes.BuildList());
        engine.Scenes().LoadNow("SandboxScene");
        if (!game::FirstPersonController::Instance) {
            state.SkipWithError("the sandbox has no cat");
            return;
        }
        // The cat's input lives as long as the scene does: a strike reloads the house, so it is looked up
        // each frame rather than kept.
        const auto input = [] {
            return game::FirstPersonController::Instance->GetComponent<game::TovrinInputs>();
        };
        for (int frame = 0; frame < 60; ++frame) engine.Frame();
        int reloads = 0;
        for (auto _ : state) {
            // Each iteration times one frame of play. A strike reloads the house behind the cat's closed
            // eyes; that frame is a scene load, not a frame of play, so it is counted and not timed.
            for (;;) {
                // Walking on and turning, as a finger's drag would, the cat wanders the rooms in a circle.
                game::TovrinInputs* cat = input();
                cat->MoveInput({0.0f, 1.0f});
                cat->LookInput({60.0f, 0.0f});
                const int loads = engine.Scenes().LoadCount();
                const auto start = std::chrono::steady_clock::now();
                engine.Frame();
                const auto end = std::chrono::steady_clock::now();
                if (engine.Scenes().LoadCount() == loads) {
                    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
                    break;
                }
                ++reloads;
            }
        }
        state.counters["reloads"] = reloads;
    }
    engine::Audio::Close();
    engine::Prefs::Shutdown();
}
BENCHMARK(BM_Frame_SandboxHeadless)->UseManualTime()->Unit(benchmark::kMicrosecond);
}  // namespace
