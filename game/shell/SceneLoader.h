// SPDX-License-Identifier: MIT
#pragma once
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/FieldTable.h"

namespace game {

// A scene change on request, for skip buttons and the end of cut scenes: it loads `sceneName` at the end of
// this frame, with no fade. With `showads` the change passes through the ad gate's interstitial first, which
// continues at once, so the load happens in the same frame either way.
class SceneLoader final : public engine::Component {
public:
    std::string sceneName;  // the scene to load
    bool showads = false;   // pass through the ad gate's interstitial first

    // Loads sceneName (bound to buttons and timeline signals).
    void LoadScene();

    static const engine::FieldTable& Fields();
};

}  // namespace game
