// SPDX-License-Identifier: MIT
#pragma once
#include <filesystem>

namespace engine {

// Where the game keeps the player's files (settings, analytics logs).
// Order: SetDataDir (from --data-dir), then $GINGERPAW_DATA_DIR, then $XDG_DATA_HOME/gingerpaw,
// then ~/.local/share/gingerpaw. The folder is created on first use.
class Paths {
public:
    static void SetDataDir(std::filesystem::path dir);
    static std::filesystem::path DataDir();
    // The shipped content folder: $GINGERPAW_CONTENT_DIR, else the source tree's content/.
    static std::filesystem::path ContentDir();
    static void SetContentDir(std::filesystem::path dir);
};

}  // namespace engine
