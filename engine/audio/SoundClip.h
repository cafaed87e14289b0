// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/scene/Assets.h"

namespace engine {

// A sound as PCM: mono 16-bit samples at a sample rate, shared by every source that plays it. It is made from
// float samples in [-1, 1] (beyond that they are clipped) and kept as the sound device plays it, half the
// memory of floats. The game's clips are rendered from recipes (content/sounds/*.json) when they load; tests
// may build them from samples. A looped clip was made to join its end to its start.
//
// A clip also says how it sits in the mix, wherever it plays: how many dB the music gives way while it sounds
// (a crash, a sting), and up to which distance a one-shot of it keeps its full level (a sound meant to carry
// across a room). Recipes set both ("duckMusic", "minDistance").
struct SoundMix {
    float duckMusicDb = 0.0f;  // dB the music is lowered while the sound plays at full level; 0: not at all
    float minDistance = 1.0f;  // a one-shot of it is at full level up to here, units
};

class SoundClip {
public:
    SoundClip(std::string name, const std::vector<float>& samples, int sampleRate, bool loop,
              SoundMix mix = SoundMix{});
    // From the 16-bit samples themselves (a sound kept on disk).
    SoundClip(std::string name, std::vector<std::int16_t> pcm, int sampleRate, bool loop,
              SoundMix mix = SoundMix{});
    // Of `sampleCount` samples that `load` makes when they are first asked for (Pcm, Samples): a run that
    // plays on the silent device knows how long its sounds are and never reads them. What `load` gives is cut
    // or padded with silence to `sampleCount`.
    SoundClip(std::string name, std::size_t sampleCount, int sampleRate, bool loop, SoundMix mix,
              std::function<std::vector<std::int16_t>()> load);
    SoundClip(const SoundClip&) = delete;
    SoundClip& operator=(const SoundClip&) = delete;

    const std::string& Name() const { return _name; }
    const std::vector<std::int16_t>& Pcm() const;
    // The samples as floats in [-1, 1], made on each call (tools and tests).
    std::vector<float> Samples() const;
    std::size_t SampleCount() const { return _count; }
    int SampleRate() const { return _sampleRate; }
    bool IsLoop() const { return _loop; }
    float Duration() const;
    const SoundMix& GetMix() const { return _mix; }
    // Unique for the run: what the sound device keys its copy of the samples by.
    std::uint64_t Id() const { return _id; }

private:
    std::string _name;                                         // the content name ("sounds/pot_break")
    std::size_t _count;                                        // samples
    mutable std::vector<std::int16_t> _pcm;                    // mono PCM, once loaded
    int _sampleRate;                                           // samples per second
    bool _loop;                                                // made to loop without a seam
    SoundMix _mix;                                             // its place in the mix
    std::uint64_t _id;                                         // run-unique serial
    mutable std::function<std::vector<std::int16_t>()> _load;  // makes _pcm when first asked for; then null
    mutable std::once_flag _loaded;
};

// The asset loader of sound recipes: reads content/sounds/NAME.json and renders it, or takes what an earlier
// run rendered from the same recipe out of the sound cache (and stores what it renders there). Errors name
// the file, the JSON pointer and what was expected.
std::shared_ptr<SoundClip> LoadSoundClip(const AssetSource& source, std::string& error);
// Renders a recipe from its text (render-sound, tests, the benchmark).
std::shared_ptr<SoundClip> RenderSoundClip(const std::string& text, const std::string& file,
                                           const std::string& name, std::string& error);

}  // namespace engine
