// SPDX-License-Identifier: MIT
#include "engine/audio/SoundClip.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/audio/SoundCache.h"
#include "engine/audio/synth/RecipeParser.h"
#include "engine/audio/synth/Renderer.h"

namespace engine {
namespace {
std::atomic<std::uint64_t> nextClipId{1};

constexpr float kFullScale = 32767.0f;
}  // namespace

SoundClip::SoundClip(std::string name, const std::vector<float>& samples, int sampleRate, bool loop,
                     SoundMix mix)
    : _name(std::move(name)),
      _pcm(samples.size()),
      _sampleRate(sampleRate),
      _loop(loop),
      _mix(mix),
      _id(nextClipId++) {
    std::transform(samples.begin(), samples.end(), _pcm.begin(), [](float s) {
        return static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * kFullScale));
    });
}

SoundClip::SoundClip(std::string name, std::vector<std::int16_t> pcm, int sampleRate, bool loop, SoundMix mix)
    : _name(std::move(name)),
      _pcm(std::move(pcm)),
      _sampleRate(sampleRate),
      _loop(loop),
      _mix(mix),
      _id(nextClipId++) {}

std::vector<float> SoundClip::Samples() const {
    std::vector<float> samples(_pcm.size());
    std::transform(_pcm.begin(), _pcm.end(), samples.begin(),
                   [](std::int16_t s) { return static_cast<float>(s) / kFullScale; });
    return samples;
}

float SoundClip::Duration() const {
    return _sampleRate > 0 ? static_cast<float>(_pcm.size()) / static_cast<float>(_sampleRate) : 0.0f;
}

std::shared_ptr<SoundClip> RenderSoundClip(const std::string& text, const std::string& file,
                                           const std::string& name, std::string& error) {
    const auto recipe = synth::ParseRecipe(text, file, name, error);
    if (!recipe) return nullptr;
    return std::make_shared<SoundClip>(name, synth::Render(*recipe), synth::kSampleRate, recipe->loop,
                                       SoundMix{recipe->duckMusicDb, recipe->minDistance});
}

std::shared_ptr<SoundClip> LoadSoundClip(const AssetSource& source, std::string& error) {
    const SoundCache cache;
    if (auto kept = cache.Find(source.name, source.text)) return kept;
    auto clip = RenderSoundClip(source.text, source.file.string(), source.name, error);
    if (clip) cache.Store(*clip, source.text);
    return clip;
}

}  // namespace engine
