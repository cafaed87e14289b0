// SPDX-License-Identifier: MIT
#pragma once
#include "engine/core/Prefs.h"
#include "engine/scene/Component.h"
#include "engine/scene/Scene.h"

namespace game {

// The tutorial as the story house knows it. The tutorial writes "TutorialComplete" to the store when the
// player has finished it, and until then the granny stands and the rival waits. A house without a tutorial
// has nothing to wait for: a fresh device plays it at once, and the store is left as it is, so that the first
// house with a tutorial still teaches it. The tutorial's behaviour implements this and sits in the house from
// the start.
class HouseTutorial : public engine::Component {
public:
    static constexpr const char* kCompleteKey = "TutorialComplete";

    // The house holds a tutorial (asked once, when the scene starts: the tutorial is part of the house).
    static bool InHouse(const engine::Scene& scene) { return scene.FindFirst<HouseTutorial>() != nullptr; }
    // Nothing to wait for: no tutorial in the house, or the store holds "TutorialComplete".
    static bool IsComplete(bool tutorialInHouse) {
        return !tutorialInHouse || engine::Prefs::HasKey(kCompleteKey);
    }
};

}  // namespace game
