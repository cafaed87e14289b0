// SPDX-License-Identifier: MIT
#pragma once
#include <functional>

#include "engine/scene/Instance.h"
#include "game/services/AdManager.h"

namespace game {

// Passes a scene change through the ad gate's interstitial. With no gate in the game (a scene tried on its
// own) the change goes on directly, as the gate itself would let it: nothing ever withholds a scene change.
inline void PassInterstitial(const std::function<void()>& action) {
    if (AdManager* ads = engine::TheIfAny<AdManager>()) {
        ads->ShowInterstitial(action);
    } else if (action) {
        action();
    }
}

// Hides the ad-mediation service's banner view, when there is a gate to ask.
inline void HideBanner() {
    if (AdManager* ads = engine::TheIfAny<AdManager>()) ads->DisableAbs();
}

}  // namespace game
