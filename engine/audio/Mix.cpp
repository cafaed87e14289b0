// SPDX-License-Identifier: MIT
#include "engine/audio/Mix.h"

#include <algorithm>
#include <cmath>

namespace engine::mix {

float DistanceGain(float minDistance, float maxDistance, float distance) {
    // The same clamps the device applies to its reference and maximum distances.
    const float reference = std::max(0.01f, minDistance);
    const float far = std::max(minDistance, maxDistance);
    const float d = std::clamp(distance, reference, std::max(reference, far));
    return reference / d;
}

float DuckDb(float duckMusicDb, float heardGain) {
    if (duckMusicDb <= 0.0f || heardGain <= 0.0f) return 0.0f;
    return duckMusicDb * std::min(1.0f, heardGain);
}

float DbToGain(float db) {
    return std::pow(10.0f, db / 20.0f);
}

float GainToDb(float gain) {
    return gain > 0.0f ? 20.0f * std::log10(gain) : -200.0f;
}

}  // namespace engine::mix
