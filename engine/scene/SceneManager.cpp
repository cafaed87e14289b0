// SPDX-License-Identifier: MIT
#include "engine/scene/SceneManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/scene/Scene.h"

namespace engine {

// Turns requests for a scene into loads. LoadScene only records a name in _pending; ApplyPending
// later hands it to LoadNow, which empties the one Scene, names it and lets the SceneSource fill
// it. A build index out of range is logged and leaves an earlier request standing, while a name is
// not checked against the build list: BuildIndexOf gives -1 for one outside it.
int SceneManager::BuildIndexOf(std::string_view name) const {
    const auto it = std::find(_buildList.begin(), _buildList.end(), name);
    return it == _buildList.end() ? -1 : static_cast<int>(it - _buildList.begin());
}

void SceneManager::LoadScene(std::string_view name) { _pending = std::string(name); }

void SceneManager::LoadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(_buildList.size())) {
        Log::Error("scene: no scene has build index " + std::to_string(buildIndex) + " (the build list has " +
                   std::to_string(_buildList.size()) + ")");
        return;
    }
    _pending = _buildList[static_cast<std::size_t>(buildIndex)];
}

bool SceneManager::LoadNow(std::string_view name) {
    _pending.reset();
    _lastErrors.clear();
    // The old content goes before the new is built, so a failed build does not bring the previous
    // scene back.
    _scene->ClearForLoad();
    _scene->SetIdentity(std::string(name), BuildIndexOf(name));
    _scene->BeginLoad();
    const bool built = _source->Build(name, *_scene, _lastErrors);
    _scene->EndLoad();
    if (!built) {
        for (const std::string& error : _lastErrors) Log::Error(error);
        Log::Error("scene: could not load \"" + std::string(name) + "\"");
        return false;
    }
    ++_loadCount;
    Log::Info("scene: loaded \"" + std::string(name) + "\"");
    return true;
}

bool SceneManager::ApplyPending() {
    if (!_pending) return true;
    // Moved to a local because LoadNow takes a view and resets _pending, which would destroy the
    // text while it is being read.
    const std::string name = std::move(*_pending);
    _pending.reset();
    return LoadNow(name);
}

const std::string& SceneManager::ActiveSceneName() const { return _scene->Name(); }
int SceneManager::ActiveSceneIndex() const { return _scene->BuildIndex(); }

}  // namespace engine
