// SPDX-License-Identifier: MIT
#pragma once
#include <string>
#include <vector>

#include "engine/scene/CodeSceneSource.h"

namespace app {

// Where the game's scenes come from and their build order.
class GameScenes {
public:
    GameScenes();
    engine::SceneSource& Source() { return _source; }
    const std::vector<std::string>& BuildList() const { return _buildList; }

private:
    engine::CodeSceneSource _source;
    std::vector<std::string> _buildList;
};

}  // namespace app
