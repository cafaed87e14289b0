// SPDX-License-Identifier: MIT
// The content readers under libFuzzer, one kind of file per run: GP_FUZZ_KIND=model fuzz_content CORPUS...
// (scripts/fuzz runs each kind with its seeds). Nothing may crash, hang or leak, whatever the bytes.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "engine/core/Log.h"
#include "tools/fuzz/FuzzKinds.h"

namespace {
// Startup picks one row of this table by the name in GP_FUZZ_KIND, runs its setup once, and from
// then on every input libFuzzer produces goes to that row's run function. Rows of one family share
// a setup, so only the chosen family gets registered.
constexpr fuzz::Kind kKinds[] = {
    {"scene", fuzz::SetupSceneKinds, fuzz::RunScene},
    {"prefab", fuzz::SetupSceneKinds, fuzz::RunPrefab},
    {"part", fuzz::SetupSceneKinds, fuzz::RunPart},
    {"build_list", fuzz::SetupSceneKinds, fuzz::RunBuildList},
    {"layer_table", fuzz::SetupSceneKinds, fuzz::RunLayerTable},
    {"model", fuzz::SetupAssetKinds, fuzz::RunModel},
    {"material", fuzz::SetupAssetKinds, fuzz::RunMaterial},
    {"particle_preset", fuzz::SetupAssetKinds, fuzz::RunParticlePreset},
    {"clip", fuzz::SetupAssetKinds, fuzz::RunClip},
    {"controller", fuzz::SetupAssetKinds, fuzz::RunController},
    {"sound_recipe", fuzz::SetupAssetKinds, fuzz::RunSoundRecipe},
    {"input_script", fuzz::SetupRunKinds, fuzz::RunInputScript},
    {"settings", fuzz::SetupRunKinds, fuzz::RunSettings},
};

// Points into kKinds. The per-input function dereferences it unchecked, which holds because
// startup exits with status 2 when no row matched.
const fuzz::Kind* TheKind = nullptr;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    const char* name = std::getenv("GP_FUZZ_KIND");
    for (const fuzz::Kind& kind : kKinds) {
        if (name && std::strcmp(name, kind.name) == 0) TheKind = &kind;
    }
    if (!TheKind) {
        std::fprintf(stderr, "fuzz_content: set GP_FUZZ_KIND to the kind of file to fuzz, one of:");
        for (const fuzz::Kind& kind : kKinds) std::fprintf(stderr, " %s", kind.name);
        std::fprintf(stderr, "\n");
        std::exit(2);
    }
    // Installed before setup, so messages logged during registration are dropped along with those
    // about malformed inputs.
    engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
    TheKind->setup();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The view may be empty and has no terminating null. libFuzzer owns the bytes only for this
    // call, so anything kept longer must be copied.
    TheKind->run(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
