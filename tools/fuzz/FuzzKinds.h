// SPDX-License-Identifier: MIT
#pragma once
#include <string_view>

// The readers of every kind of file the game reads, each given any bytes as one such file. Each reads the
// bytes as the game would and then uses what it read (builds the scene, samples the clip, renders a short
// sound), so that a value the reader let through and the code after it cannot use shows too.
namespace fuzz {

// One kind: its name on the command line (GP_FUZZ_KIND) and its run.
struct Kind {
    const char* name;
    void (*setup)();  // once, before the first input
    void (*run)(std::string_view text);
};

// Scenes, prefabs, parts, the build list and the layer table.
void SetupSceneKinds();
void RunScene(std::string_view text);
void RunPrefab(std::string_view text);
void RunPart(std::string_view text);
void RunBuildList(std::string_view text);
void RunLayerTable(std::string_view text);

// Models, materials, particle presets, clips, controllers and sound recipes.
void SetupAssetKinds();
void RunModel(std::string_view text);
void RunMaterial(std::string_view text);
void RunParticlePreset(std::string_view text);
void RunClip(std::string_view text);
void RunController(std::string_view text);
void RunSoundRecipe(std::string_view text);

// Input scripts and the settings store.
void SetupRunKinds();
void RunInputScript(std::string_view text);
void RunSettings(std::string_view text);

}  // namespace fuzz
