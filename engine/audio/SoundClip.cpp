// SPDX-License-Identifier: MIT
#include "engine/audio/SoundClip.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/audio/Audio.h"
#include "engine/audio/SoundCache.h"
#include "engine/audio/synth/RecipeParser.h"
#include "engine/audio/synth/Renderer.h"
#include "engine/core/Log.h"

namespace engine {
namespace {
// Holds clips as 16-bit samples, filled at construction or made by a callback on the first call to
// Pcm(), and gets them from recipes. LoadSoundClip tries the cache first, then renders and stores
// on a miss. Each constructor draws its id from this shared counter, which is atomic so that clips
// built on different threads get different ids.
std::atomic<std::uint64_t> nextClipId{1};

// Used in both directions, so 1 and -1 map to 32767 and -32767 and back.
constexpr float kFullScale = 32767.0f;
}  // namespace

SoundClip::SoundClip(std::string name, const std::vector<float>& samples, int sampleRate, bool loop,
                     SoundMix mix)
    : _name(std::move(name)),
      _count(samples.size()),
      _pcm(samples.size()),
      _sampleRate(sampleRate),
      _loop(loop),
      _mix(mix),
      _id(nextClipId++) {
    std::transform(samples.begin(), samples.end(), _pcm.begin(), [](float s) {
        // Clamping comes before scaling so that the result fits 16 bits: 1.5 becomes 32767, and
        // 0.5 rounds to 16384.
        return static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * kFullScale));
    });
}

// The count is read before the vector is moved from, because members initialise in the order they
// are declared. Declaring _pcm ahead of _count would break this.
SoundClip::SoundClip(std::string name, std::vector<std::int16_t> pcm, int sampleRate, bool loop, SoundMix mix)
    : _name(std::move(name)),
      _count(pcm.size()),
      _pcm(std::move(pcm)),
      _sampleRate(sampleRate),
      _loop(loop),
      _mix(mix),
      _id(nextClipId++) {}

SoundClip::SoundClip(std::string name, std::size_t sampleCount, int sampleRate, bool loop, SoundMix mix,
                     std::function<std::vector<std::int16_t>()> load)
    : _name(std::move(name)),
      _count(sampleCount),
      _sampleRate(sampleRate),
      _loop(loop),
      _mix(mix),
      _id(nextClipId++),
      _load(std::move(load)) {}

const std::vector<std::int16_t>& SoundClip::Pcm() const {
    // Threads that ask at the same time wait for one load. If the load throws, the flag stays
    // unset and the next call tries again.
    std::call_once(_loaded, [this] {
        if (!_load) return;
        _pcm = _load();
        // Keeps the samples in step with _count, which SampleCount() and Duration() reported
        // before anything was loaded.
        _pcm.resize(_count, 0);
        // Frees what the callback captured, such as its copy of the recipe.
        _load = nullptr;
    });
    return _pcm;
}

std::vector<float> SoundClip::Samples() const {
    const std::vector<std::int16_t>& pcm = Pcm();
    std::vector<float> samples(pcm.size());
    std::transform(pcm.begin(), pcm.end(), samples.begin(),
                   [](std::int16_t s) { return static_cast<float>(s) / kFullScale; });
    return samples;
}

float SoundClip::Duration() const {
    // Uses the stored count, so asking for the length never triggers a load.
    return _sampleRate > 0 ? static_cast<float>(_count) / static_cast<float>(_sampleRate) : 0.0f;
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
    if (Audio::IsSilent()) {
        // Nothing is heard: the clip's length is all the run needs, and the samples are read (or rendered
        // again, should the entry have gone bad since) only if something asks for them.
        if (auto kept = cache.FindLazily(source.name, source.text, source.file.string())) return kept;
    }
    // A silent run also comes here when the lazy lookup finds nothing.
    if (auto kept = cache.Find(source.name, source.text)) return kept;
    auto clip = RenderSoundClip(source.text, source.file.string(), source.name, error);
    // The result of Store is ignored: a failed write leaves this clip usable, and a later load can
    // render it again.
    if (clip) cache.Store(*clip, source.text);
    return clip;
}

}  // namespace engine
