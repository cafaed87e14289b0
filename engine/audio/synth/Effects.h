// SPDX-License-Identifier: MIT
#pragma once
#include <vector>

#include "engine/audio/synth/Recipe.h"

namespace engine::synth {

// The mix effects, applied in place to a whole sound. Both are linear and time-invariant, so a looped
// sound can fold their tails back over its start and join without a seam.

// A feedback delay: repeats `delay` seconds apart, each `feedback` times the last.
void ApplyEcho(const Echo& echo, std::vector<float>& samples);
// A small room: four damped feedback combs and two all-passes in the Schroeder and Moorer layout.
void ApplyReverb(const Reverb& reverb, std::vector<float>& samples);
// Seconds until an effect's tail has fallen below -60 dB (0 when it is off).
float EchoTail(const Echo& echo);
float ReverbTail(const Reverb& reverb);

}  // namespace engine::synth
