// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <vector>

#include "engine/audio/synth/Recipe.h"

namespace engine::synth {

// Where and how one voice of a layer plays.
struct VoiceParams {
    long startSample = 0;      // where the voice begins in the output
    float gateSeconds = 0.1f;  // how long its gate stays open
    float freqScale = 1.0f;    // the layer's pitch, filter cutoffs and formants times this (a note, a shard)
    float gain = 1.0f;         // times the layer's own gain
    std::uint32_t seed = 1;    // its noise
};

// Adds one voice of `layer` into `out`, growing `out` when the voice rings past its end.
void RenderVoice(const Layer& layer, const VoiceParams& params, std::vector<float>& out);

}  // namespace engine::synth
