// SPDX-License-Identifier: MIT
#pragma once
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace engine {

// What a check found.
struct CheckReport {
    int checked = 0;                   // files loaded and checked
    std::vector<std::string> skipped;  // files no loader claims (notes, docs), by path
    std::vector<std::string> errors;   // "file:/pointer: expected ..., found ...", every one found
};

// The content checker: loads every content file it is given, or every file under the folders it is given,
// and collects every error. A file's kind comes from where it lies under its content folder (the nearest
// folder above it that holds build_list.json): build_list.json, layers.json, scenes/, prefabs/, parts/, or
// the folder of a registered asset kind. Scenes are built in full; prefabs and parts on their own.
// A given path with nothing to check is an error too: an empty folder, a folder with no build list in it or
// above it (said once for the folder), or files of no content kind only.
// Component types must be registered before.
CheckReport CheckContent(const std::vector<std::filesystem::path>& paths);

// `gingerpaw check [PATH...]`: checks the paths (default: the game's content folder, found as the game finds
// it), writes every error and a summary to `out`, and returns the exit code: 0 when clean, 1 when any error
// was found.
int RunContentCheck(const std::vector<std::string>& args, std::ostream& out);

}  // namespace engine
