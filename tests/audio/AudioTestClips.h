// SPDX-License-Identifier: MIT
#pragma once
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/SoundClip.h"

namespace testing_support {

// A steady tone of `seconds` at `level`: easy to hear in the null device's mix.
inline std::shared_ptr<engine::SoundClip> ToneClip(float seconds, float level = 0.5f, float hz = 441.0f) {
    const int rate = 44100;
    std::vector<float> samples(static_cast<std::size_t>(seconds * rate));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] = level * static_cast<float>(std::sin(2.0 * 3.14159265358979 * hz * static_cast<double>(i) / rate));
    }
    return std::make_shared<engine::SoundClip>("tests/tone", std::move(samples), rate, false);
}

}  // namespace testing_support
