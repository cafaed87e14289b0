// SPDX-License-Identifier: MIT
#pragma once
#include <string>
#include <vector>

#include "engine/content/ContentFiles.h"
#include "engine/content/JsonSceneSource.h"

namespace app {

// The game's scenes, from the content folder: the build list fixes their order (the first is where the game
// starts), the layer table names the game's layers, and each scene is a content file.
class GameScenes {
public:
    GameScenes();
    // Reads the build list and the layer table and builds every listed scene once as a check. False, with
    // every error logged, when any of it is broken: the game does not start on broken content.
    bool Open();
    engine::SceneSource& Source() { return _source; }
    const std::vector<std::string>& BuildList() const { return _buildList; }

private:
    engine::DiskContentFiles _files;      // the shipped content folder
    engine::JsonSceneSource _source;      // builds scenes from it
    std::vector<std::string> _buildList;  // scene names in build order
};

}  // namespace app
