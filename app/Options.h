// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace app {

// The game's command line. Every option also has a short description in Usage().
struct Options {
    bool headless = false;
    std::string scene;                   // --scene NAME: start here instead of the build list's first scene
    std::optional<std::int64_t> frames;  // --frames N: stop after N frames
    std::optional<double> seconds;       // --seconds S: stop after S seconds of game time
    double fixedStep = 0.0;              // --fixed-step DT; headless runs default to 1/60
    std::uint64_t seed = 1;              // --seed N
    std::string dataDir;                 // --data-dir DIR
    std::string contentDir;              // --content-dir DIR: the game's content folder
    int width = 1280;                    // --size WxH
    int height = 720;
    std::string inputFile;             // --input FILE
    std::string recordFile;            // --record FILE: write what the player did as an input script
    std::int64_t hashEvery = 0;        // --hash-every N: print the state hash every N frames
    std::string hashFile;              // --hash-file FILE: write the state hashes (a golden replay's)
    std::int64_t hashItemsEvery = 10;  // --hash-items-every N: the pieces' hashes in the hash file
    std::string bot;                   // --bot MODE: the game plays itself, "story" or "sandbox"
    std::string soakReport;            // --soak-report FILE: watch the run for faults and write what was seen
    std::string botAim = "any";        // --bot-aim any | ginger | black: which ending the story bot seeks
    std::string dumpFile;              // --dump FILE
    std::set<std::int64_t> dumpAt;     // --dump-at N,M,...
    std::string screenshot;            // --screenshot FILE (windowed, after the last frame)
    std::optional<float> renderScale;  // --render-scale S: the 3D scene's share of the window, a side
    bool mute = false;                 // --mute: the null sound device
    bool noAnalytics = false;          // --no-analytics: the analytics stand-ins write nothing
    bool fullscreen = false;           // --fullscreen
    bool verbose = false;              // --verbose: debug lines in the development log
    bool startupProfile = false;       // --startup-profile: log what each piece of the start cost
};

// Parses argv (without the program name). On failure returns nothing and sets `error`.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);
const char* Usage();

}  // namespace app
