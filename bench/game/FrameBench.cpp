// SPDX-License-Identifier: MIT
// A whole frame of the sandbox scene as the game ships it, headless (logic, physics, navigation, animation,
// the camera rig), while the cat walks and turns in a circle.
#include <benchmark/benchmark.h>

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
        game::FirstPersonController* cat = game::FirstPersonController::Instance;
        if (!cat) {
            state.SkipWithError("the sandbox has no cat");
            return;
        }
        auto* input = cat->GetComponent<game::TovrinInputs>();
        for (int frame = 0; frame < 60; ++frame) engine.Frame();
        input->MoveInput({0.0f, 1.0f});
        for (auto _ : state) {
            // The touch look rewrites the look each frame; a turn stands in for a finger's drag.
            input->LookInput({60.0f, 0.0f});
            engine.Frame();
        }
    }
    engine::Audio::Close();
    engine::Prefs::Shutdown();
}
BENCHMARK(BM_Frame_SandboxHeadless)->Unit(benchmark::kMicrosecond);
}  // namespace
