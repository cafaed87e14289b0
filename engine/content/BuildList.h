// SPDX-License-Identifier: MIT
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/ContentFiles.h"

namespace engine {

// The game's scenes in build order, from content/build_list.json. A scene's build index is its place in the
// list; the first is the one the game starts in (the menu).
//
//   {"scenes": [{"name": "MainMenu", "file": "main_menu"}, {"name": "CutScene1", "file": "cut_scene_1"}]}
//
// "file" names scenes/<file>.json.
class BuildList {
public:
    static constexpr const char* kFile = "build_list.json";

    struct Entry {
        std::string name;  // the scene's name, as the game loads it ("SandboxScene")
        std::string file;  // its file under the content root ("scenes/sandbox_scene.json")
    };

    // Reads the list. False with every problem in `errors`; the valid entries are kept.
    bool Load(ContentFiles& files, std::vector<std::string>& errors);

    const std::vector<Entry>& Entries() const { return _entries; }
    std::vector<std::string> Names() const;
    // The entry of the scene called `name`; null when the list has none.
    const Entry* Find(std::string_view name) const;

private:
    std::vector<Entry> _entries;  // build order
};

}  // namespace engine
