// SPDX-License-Identifier: MIT
#include "engine/anim/AnimatorController.h"

namespace engine {

// Finds parameters and states by name with linear scans that give the first exact match or -1, and
// registers Load with Assets under its kind name, file suffix and folder.
int AnimatorController::FindParameter(std::string_view name) const {
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        if (parameters[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

int AnimatorController::FindState(int layer, std::string_view name) const {
    // A layer out of range gives the same -1 as an unknown name, so a caller has one failure to
    // test for.
    if (layer < 0 || layer >= static_cast<int>(layers.size())) return -1;
    const auto& states = layers[static_cast<std::size_t>(layer)].states;
    for (std::size_t i = 0; i < states.size(); ++i) {
        if (states[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

void AnimatorController::RegisterAssetKind() {
    Assets::RegisterKind<AnimatorController>("animation controller", &AnimatorController::Load,
                                             ".controller.json", "anim");
}

}  // namespace engine
