// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Assets.h"

namespace engine {

// A sound as PCM: mono float samples in [-1, 1] at a sample rate, shared by every source that plays it.
// The game's clips are rendered from recipes (content/sounds/*.json) when they load; tests may build them
// from samples. A looped clip was made to join its end to its start.
class SoundClip {
public:
    SoundClip(std::string name, std::vector<float> samples, int sampleRate, bool loop);

    const std::string& Name() const { return _name; }
    const std::vector<float>& Samples() const { return _samples; }
    int SampleRate() const { return _sampleRate; }
    bool IsLoop() const { return _loop; }
    float Duration() const;
    // Unique for the run: what the sound device keys its copy of the samples by.
    std::uint64_t Id() const { return _id; }

private:
    std::string _name;            // the content name ("sounds/pot_break")
    std::vector<float> _samples;  // mono PCM
    int _sampleRate;              // samples per second
    bool _loop;                   // made to loop without a seam
    std::uint64_t _id;            // run-unique serial
};

// The asset loader of sound recipes: reads content/sounds/NAME.json and renders it. Errors name the file,
// the JSON pointer and what was expected.
std::shared_ptr<SoundClip> LoadSoundClip(const AssetSource& source, std::string& error);
// Renders a recipe from its text (render-sound, tests, the benchmark).
std::shared_ptr<SoundClip> RenderSoundClip(const std::string& text, const std::string& file, const std::string& name,
                                           std::string& error);

}  // namespace engine
