// SPDX-License-Identifier: MIT
#include "game/shell/SceneLoader.h"

#include "engine/scene/SceneManager.h"
#include "game/shell/AdGatePass.h"

namespace game {

// Loads a named scene on request, running one and the same lambda either directly or as the
// continuation of the ad gate's interstitial.
const engine::FieldTable& SceneLoader::Fields() {
    static const engine::FieldTable table = engine::FieldTable::Of<SceneLoader>()
                                                .Config("sceneName", &SceneLoader::sceneName)
                                                .Config("showads", &SceneLoader::showads)
                                                .Operation("LoadScene", &SceneLoader::LoadScene)
                                                .Build();
    return table;
}

void SceneLoader::LoadScene() {
    // The lambda holds its own copy of the name and not `this`, so the load depends neither on
    // this component still existing nor on sceneName staying the same until the gate calls it.
    const std::string name = sceneName;
    const auto load = [name] {
        if (auto* scenes = engine::SceneManager::Current()) scenes->LoadScene(name);
    };
    if (showads) {
        PassInterstitial(load);
    } else {
        load();
    }
}

}  // namespace game
