// SPDX-License-Identifier: MIT
#pragma once
#include <string>
#include <vector>

#include "engine/content/ContentFiles.h"

namespace engine {

// The names of the game's own layers, from content/layers.json, given to engine::Layers so that scenes and
// masks can name them. The engine's built-in names (Default, TransparentFX, Ignore Raycast, Water, UI) stay.
//
//   {"layers": {"Player": 8, "Granny": 9}}
class LayerTable {
public:
    static constexpr const char* kFile = "layers.json";

    // Reads the table and names the layers. A missing file is no error (no game layers). False with every
    // problem in `errors`; the valid names are applied.
    static bool Load(ContentFiles& files, std::vector<std::string>& errors);
};

}  // namespace engine
