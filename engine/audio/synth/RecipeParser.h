// SPDX-License-Identifier: MIT
#pragma once
#include <optional>
#include <string>

#include "engine/audio/synth/Recipe.h"

namespace engine::synth {

// Reads a sound recipe from its JSON text. On failure returns nothing and sets `error` to every problem
// found, one a line, each naming `file`, the JSON pointer and what was expected.
//
// An effect:  {"seed": 3, "peak": -3, "layers": [{"wave": "noise", "envelope": {...}, "filters": [...]}],
//              "echo": {"delay": 0.1, "feedback": 0.3, "mix": 0.2}, "reverb": {"size": 0.4, "mix": 0.2}}
// Music:      {"music": {"tempo": 110, "instruments": {...}, "patterns": {...}, "song": ["a", "b"]}}
//             loops unless "loop": false.
std::optional<Recipe> ParseRecipe(const std::string& text, const std::string& file, std::string name,
                                  std::string& error);

}  // namespace engine::synth
