// SPDX-License-Identifier: MIT
#include "app/Scenes.h"

#include "engine/core/Log.h"
#include "engine/core/Paths.h"

namespace app {

GameScenes::GameScenes() : _files(engine::Paths::ContentDir()), _source(_files) {}

bool GameScenes::Open() {
    std::vector<std::string> errors;
    const bool opened = _source.Open(errors);
    if (opened) _source.CheckAll(errors);
    if (!errors.empty()) {
        for (const std::string& error : errors) engine::Log::Error(error);
        engine::Log::Error("content: " + std::to_string(errors.size()) +
                           " error(s) in the content; the game does not start (gingerpaw check lists them)");
        return false;
    }
    _buildList = _source.Scenes().Names();
    return true;
}

}  // namespace app
