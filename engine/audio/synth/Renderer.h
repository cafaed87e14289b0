// SPDX-License-Identifier: MIT
#pragma once
#include <vector>

#include "engine/audio/synth/Recipe.h"

namespace engine::synth {

// Renders a recipe to mono PCM at kSampleRate, samples in [-1, 1]. The same recipe always gives the same
// samples: every noise source is seeded from the recipe's seed. The result has no DC offset and peaks at
// the recipe's level; a looped recipe joins its end to its start without a seam.
std::vector<float> Render(const Recipe& recipe);

}  // namespace engine::synth
