// SPDX-License-Identifier: MIT
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/SoundClip.h"

namespace {
// Every recipe's text, read once: the benchmark measures parsing and rendering, as a load does, not the disk.
const std::vector<std::pair<std::string, std::string>>& Recipes() {
    static const auto recipes = [] {
        std::vector<std::pair<std::string, std::string>> all;
        for (const auto& entry :
             std::filesystem::directory_iterator(std::filesystem::path(GP_CONTENT_DIR) / "sounds")) {
            if (entry.path().extension() != ".json") continue;
            std::ifstream in(entry.path(), std::ios::binary);
            std::ostringstream text;
            text << in.rdbuf();
            all.emplace_back(entry.path().string(), text.str());
        }
        return all;
    }();
    return recipes;
}

std::size_t Render(const std::string& file, const std::string& text) {
    std::string error;
    const auto clip = engine::RenderSoundClip(text, file, file, error);
    return clip ? clip->SampleCount() : 0;
}
}  // namespace

// All of the game's sounds as they are rendered at load.
static void BM_SynthesizeAll(benchmark::State& state) {
    std::size_t samples = 0;
    for (auto _ : state) {
        samples = 0;
        for (const auto& [file, text] : Recipes()) samples += Render(file, text);
        benchmark::DoNotOptimize(samples);
    }
    state.counters["recipes"] = static_cast<double>(Recipes().size());
    state.counters["seconds_of_sound"] = static_cast<double>(samples) / 44100.0;
}
BENCHMARK(BM_SynthesizeAll)->Unit(benchmark::kMillisecond);

// Each recipe alone, to find the expensive ones.
static void BM_SynthesizeOne(benchmark::State& state) {
    const auto& [file, text] = Recipes()[static_cast<std::size_t>(state.range(0))];
    for (auto _ : state) benchmark::DoNotOptimize(Render(file, text));
    state.SetLabel(std::filesystem::path(file).stem().string());
}
BENCHMARK(BM_SynthesizeOne)
    ->Apply([](benchmark::internal::Benchmark* b) {
        for (std::size_t i = 0; i < Recipes().size(); ++i) b->Arg(static_cast<std::int64_t>(i));
    })
    ->Unit(benchmark::kMillisecond);
