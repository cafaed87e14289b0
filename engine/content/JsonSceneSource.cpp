// SPDX-License-Identifier: MIT
#include "engine/content/JsonSceneSource.h"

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
    for (const BuildList::Entry& entry : _buildList.Entries()) {
        Scene scratch;
        scratch.BeginLoad();
        ok = _loader.BuildScene(entry.file, scratch, errors) && ok;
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
