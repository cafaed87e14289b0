// SPDX-License-Identifier: MIT
// The asset readers: models, materials, particle presets, clips, controllers and sound recipes. An asset
// that reads is then used as the game would: a model's meshes counted, a clip sampled, a short sound
// rendered.
#include <algorithm>
#include <string>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/synth/Effects.h"
#include "engine/audio/synth/RecipeParser.h"
#include "engine/audio/synth/Renderer.h"
#include "engine/audio/synth/Sequencer.h"
#include "engine/render/Material.h"
#include "engine/render/Model.h"
#include "engine/render/ParticlePreset.h"
#include "engine/render/Register.h"
#include "engine/scene/Assets.h"
#include "tools/fuzz/FuzzKinds.h"

namespace {
engine::AssetSource Source(const char* name, std::string_view text) {
    engine::AssetSource source;
    source.name = name;
    source.file = std::string(name) + ".json";
    source.text = std::string(text);
    return source;
}

// Seconds of voices a layer sounds for, scatter copies included: an upper bound of what rendering it costs.
float VoiceSeconds(const engine::synth::Layer& layer, float gate) {
    const engine::synth::Envelope& e = layer.envelope;
    const float ring = std::max(gate, e.attack + e.decay) + e.release;
    return static_cast<float>(layer.scatter.count) * (layer.start + layer.scatter.spread + ring) *
           static_cast<float>(1 + layer.filters.size() + layer.formants.size());
}

// Whether a recipe renders in a few milliseconds. Content may ask for minutes of sound, and rendering it is
// right; here it would only slow the search down.
bool QuickToRender(const engine::synth::Recipe& recipe) {
    constexpr float kBudget = 0.5f;
    float seconds = engine::synth::EchoTail(recipe.echo) + engine::synth::ReverbTail(recipe.reverb);
    if (recipe.hasMusic) {
        const float song = engine::synth::SongSeconds(recipe.music);
        if (!(song <= kBudget)) return false;
        std::size_t notes = 0;
        for (const auto& pattern : recipe.music.patterns) {
            for (const auto& track : pattern.tracks) notes += track.steps.size();
        }
        float longest = 0.0f;
        for (const auto& [name, layers] : recipe.music.instruments) {
            for (const auto& layer : layers) longest = std::max(longest, VoiceSeconds(layer, song));
        }
        seconds += song + static_cast<float>(notes * recipe.music.song.size()) * longest;
    } else {
        for (const auto& layer : recipe.layers) {
            seconds += VoiceSeconds(layer, layer.duration >= 0.0f ? layer.duration : 0.0f);
        }
    }
    return seconds <= kBudget;
}
}  // namespace

namespace fuzz {

void SetupAssetKinds() {
    // Names of materials and clips that the fuzzed file refers to load from the game's own content.
    engine::RegisterRenderAssets();
    engine::AnimationClip::RegisterAssetKind();
    engine::AnimatorController::RegisterAssetKind();
}

void RunModel(std::string_view text) {
    std::string error;
    if (const auto model = engine::LoadModel(Source("models/fuzz", text), error))
        (void)model->TriangleCount();
}

void RunMaterial(std::string_view text) {
    std::string error;
    if (const auto material = engine::LoadMaterial(Source("materials/fuzz", text), error)) {
        (void)material->GetFloat("_Multiplier", 1.0f);
    }
}

void RunParticlePreset(std::string_view text) {
    std::string error;
    if (const auto preset = engine::LoadParticlePreset(Source("particles/fuzz", text), error)) {
        for (const float t : {0.0f, 0.37f, 1.0f}) {
            (void)preset->ColorAt(t);
            (void)preset->SizeAt(t);
        }
    }
}

void RunClip(std::string_view text) {
    std::string error;
    const auto clip = engine::AnimationClip::Load(Source("anim/fuzz.clip", text), error);
    if (!clip) return;
    for (const float t : {-1.0f, 0.0f, clip->length * 0.5f, clip->length, clip->length * 2.0f}) {
        for (const engine::BoneTrack& track : clip->tracks) {
            (void)clip->Sample(track.positions, t, engine::Vec3{0.0f});
            (void)clip->Sample(track.rotations, t, engine::kIdentity);
        }
        for (const engine::BlendShapeTrack& track : clip->blendShapeTracks)
            (void)clip->Sample(track.weights, t, 0.0f);
        (void)clip->Sample(clip->rootPositions, t, engine::Vec3{0.0f});
        (void)clip->Sample(clip->rootRotations, t, engine::kIdentity);
    }
}

void RunController(std::string_view text) {
    std::string error;
    const auto controller = engine::AnimatorController::Load(Source("anim/fuzz.controller", text), error);
    if (!controller) return;
    for (std::size_t layer = 0; layer < controller->layers.size(); ++layer) {
        for (const engine::AnimatorState& state : controller->layers[layer].states) {
            (void)controller->FindState(static_cast<int>(layer), state.name);
        }
    }
    for (const engine::AnimatorParameter& parameter : controller->parameters) {
        (void)controller->FindParameter(parameter.name);
    }
}

void RunSoundRecipe(std::string_view text) {
    std::string error;
    const auto recipe =
        engine::synth::ParseRecipe(std::string(text), "sounds/fuzz.json", "sounds/fuzz", error);
    if (recipe && QuickToRender(*recipe)) (void)engine::synth::Render(*recipe);
}

}  // namespace fuzz
