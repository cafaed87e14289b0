// SPDX-License-Identifier: MIT
#include "engine/content/JsonSceneSource.h"

#include <set>

#include "engine/content/LayerTable.h"
#include "engine/scene/Scene.h"

namespace engine {

JsonSceneSource::JsonSceneSource(ContentFiles& files, SceneLoaderLimits limits)
    : _files(&files), _loader(files, limits) {}

bool JsonSceneSource::Open(std::vector<std::string>& errors) {
    const bool layers = LayerTable::Load(*_files, errors);
    const bool list = _buildList.Load(*_files, errors);
    return layers && list;
}

bool JsonSceneSource::CheckAll(std::vector<std::string>& errors) {
    bool ok = true;
    // A prefab or part that several scenes use reports its errors in each of them; they are listed once.
    std::set<std::string> seen(errors.begin(), errors.end());
    for (const BuildList::Entry& entry : _buildList.Entries()) {
        Scene scratch;
        scratch.BeginLoad();
        std::vector<std::string> found;
        ok = _loader.BuildScene(entry.file, scratch, found) && ok;
        for (std::string& error : found) {
            if (seen.insert(error).second) errors.push_back(std::move(error));
        }
        // Cleared before EndLoad: nothing of a check runs.
        scratch.Clear();
        scratch.EndLoad();
    }
    return ok;
}

bool JsonSceneSource::Build(std::string_view name, Scene& scene, std::vector<std::string>& errors) {
    const BuildList::Entry* entry = _buildList.Find(name);
    if (!entry) {
        std::string names;
        for (const std::string& known : _buildList.Names()) names += (names.empty() ? "" : ", ") + known;
        errors.push_back(_files->ErrorAt(
            BuildList::kFile, "/scenes",
            "expected a scene named \"" + std::string(name) + "\" in the list (" + names + "), found none"));
        return false;
    }
    if (_loader.BuildScene(entry->file, scene, errors)) return true;
    // Nothing of a broken scene may run: its components go before EndLoad would create them.
    scene.ClearForLoad();
    return false;
}

}  // namespace engine
