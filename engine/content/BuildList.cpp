// SPDX-License-Identifier: MIT
#include "engine/content/BuildList.h"

#include "engine/content/ContentJson.h"
#include "engine/scene/FieldTable.h"

namespace engine {

// Reads the list of scenes and answers lookups on it by name. Loading drops the previous entries,
// gives up early when the file is absent, isn't JSON or lacks a scenes array, and past that point
// gathers the problems entry by entry. Entries with a usable name and file are kept even when the
// load as a whole fails, so a caller can go on working with them.
bool BuildList::Load(ContentFiles& files, std::vector<std::string>& errors) {
    _entries.clear();
    // The caller's vector may already hold errors, so success is judged by whether this call added
    // any.
    const std::size_t before = errors.size();
    auto error = [&](const std::string& pointer, const std::string& message) {
        errors.push_back(files.ErrorAt(kFile, pointer, message));
    };
    const std::optional<std::string> text = files.Read(kFile);
    if (!text) {
        error("", "expected the build list of the game's scenes, found no such file");
        return false;
    }
    std::string parseError;
    const std::optional<nlohmann::json> json = ParseContentJson(*text, parseError);
    if (!json) {
        error("", parseError);
        return false;
    }
    if (!json->is_object() || !json->contains("scenes") || !(*json)["scenes"].is_array()) {
        error("", "expected {\"scenes\": [{\"name\": ..., \"file\": ...}, ...]}, found " + FoundText(*json));
        return false;
    }
    for (const auto& [key, value] : json->items()) {
        if (key != "scenes")
            error(std::string("/").append(PointerToken(key)),
                  "expected only \"scenes\", found " + FoundText(key));
    }
    const nlohmann::json& scenes = (*json)["scenes"];
    // An empty list needs no early return: the loop below does nothing, and the added error makes
    // the result false.
    if (scenes.empty())
        error("/scenes", "expected at least one scene (the first is where the game starts), found none");
    for (std::size_t i = 0; i < scenes.size(); ++i) {
        const std::string at = "/scenes/" + std::to_string(i);
        const nlohmann::json& entry = scenes[i];
        if (!entry.is_object()) {
            error(at,
                  "expected {\"name\": \"SceneName\", \"file\": \"scene_file\"}, found " + FoundText(entry));
            continue;
        }
        for (const auto& [key, value] : entry.items()) {
            // An unknown key is reported but leaves ok alone, so the entry can still be kept while
            // Load returns false.
            if (key != "name" && key != "file") {
                error(at + "/" + PointerToken(key), "expected \"name\" or \"file\", found " + FoundText(key));
            }
        }
        const auto name = entry.find("name");
        const auto file = entry.find("file");
        bool ok = true;
        // The checks run in this order because an absent name can't be dereferenced and a
        // non-string can't be read as one. A missing name is reported at the entry itself, as
        // there is no value to point at.
        if (name == entry.end() || !name->is_string() || name->get_ref<const std::string&>().empty()) {
            error(name == entry.end() ? at : at + "/name",
                  "expected the scene's name, found " + (name == entry.end() ? "none" : FoundText(*name)));
            ok = false;
        } else if (Find(name->get_ref<const std::string&>())) {
            error(at + "/name", "expected each scene listed once, found " + FoundText(*name) + " again");
            ok = false;
        }
        if (file == entry.end() || !file->is_string() ||
            !ContentFiles::IsContentName(file->get_ref<const std::string&>())) {
            error(file == entry.end() ? at : at + "/file",
                  "expected the name of a file under scenes/ (\"main_menu\"), found " +
                      (file == entry.end() ? "none" : FoundText(*file)));
            ok = false;
        }
        if (ok)
            _entries.push_back({name->get<std::string>(), "scenes/" + file->get<std::string>() + ".json"});
    }
    return errors.size() == before;
}

std::vector<std::string> BuildList::Names() const {
    std::vector<std::string> names;
    names.reserve(_entries.size());
    for (const Entry& entry : _entries) names.push_back(entry.name);
    return names;
}

// Compares exactly, case included, in build order. The pointer leads into the list's own storage
// and is good until the next Load.
const BuildList::Entry* BuildList::Find(std::string_view name) const {
    for (const Entry& entry : _entries) {
        if (entry.name == name) return &entry;
    }
    return nullptr;
}

}  // namespace engine
