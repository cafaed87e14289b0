// SPDX-License-Identifier: MIT
#include "engine/audio/SoundClip.h"

#include <atomic>

#include "engine/audio/synth/RecipeParser.h"
#include "engine/audio/synth/Renderer.h"

namespace engine {
namespace {
std::atomic<std::uint64_t> nextClipId{1};
}  // namespace

SoundClip::SoundClip(std::string name, std::vector<float> samples, int sampleRate, bool loop)
    : _name(std::move(name)), _samples(std::move(samples)), _sampleRate(sampleRate), _loop(loop), _id(nextClipId++) {}

float SoundClip::Duration() const {
    return _sampleRate > 0 ? static_cast<float>(_samples.size()) / static_cast<float>(_sampleRate) : 0.0f;
}

std::shared_ptr<SoundClip> RenderSoundClip(const std::string& text, const std::string& file, const std::string& name,
                                           std::string& error) {
    const auto recipe = synth::ParseRecipe(text, file, name, error);
    if (!recipe) return nullptr;
    return std::make_shared<SoundClip>(name, synth::Render(*recipe), synth::kSampleRate, recipe->loop);
}

std::shared_ptr<SoundClip> LoadSoundClip(const AssetSource& source, std::string& error) {
    return RenderSoundClip(source.text, source.file.string(), source.name, error);
}

}  // namespace engine
