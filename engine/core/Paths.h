// SPDX-License-Identifier: MIT
#pragma once
#include <filesystem>
#include <string>

namespace engine {

// The places the game looks in when it searches for its content folder (FindContentDir).
struct ContentLookup {
    std::filesystem::path given;        // --content-dir DIR; empty when not given
    std::filesystem::path environment;  // $GINGERPAW_CONTENT_DIR; empty when not set
    std::filesystem::path executable;   // the running program (/proc/self/exe); empty when unknown
    std::filesystem::path sourceTree;   // the source tree's content/, known when the game was built
};

// The content folder a lookup found.
struct ContentPlace {
    std::filesystem::path dir;  // the folder; the source tree's when nothing was found
    std::string how;     // why this one, for messages: "given by --content-dir", "beside the executable"
    bool found = false;  // false when no candidate held content (dir is then the source tree's)
};

// Where the game keeps the player's files (settings, analytics logs) and finds its content.
//
// Player's files: SetDataDir (from --data-dir), then $GINGERPAW_DATA_DIR, then $XDG_DATA_HOME/gingerpaw,
// then ~/.local/share/gingerpaw. The folder is created on first use.
//
// Content, the first that applies: SetContentDir (from --content-dir), then $GINGERPAW_CONTENT_DIR (both
// taken as given: a wrong one shows as missing content), then the content installed beside the executable
// (<prefix>/share/gingerpaw/content for <prefix>/bin/gingerpaw, or a content/ folder next to the program),
// then the source tree's content/ (a developer's build). The last two count only when they hold
// build_list.json.
class Paths {
public:
    static void SetDataDir(std::filesystem::path dir);
    static std::filesystem::path DataDir();

    // The content folder, and why it is the one (for a message when the game finds no content there).
    static std::filesystem::path ContentDir();
    static ContentPlace ContentDirPlace();
    // Overrides the search (--content-dir, the checker, tests); an empty path searches again.
    static void SetContentDir(std::filesystem::path dir);

    // The lookup itself, on any layout (tests give it a fake one).
    static ContentPlace FindContentDir(const ContentLookup& lookup);
    // Where the installed content lies relative to the folder of the installed executable.
    static std::filesystem::path InstalledContentFromExecutable();
};

}  // namespace engine
