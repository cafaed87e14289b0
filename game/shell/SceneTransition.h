// SPDX-License-Identifier: MIT
#pragma once
#include <string>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldTable.h"

namespace game {

// The play button's scene change: it starts the chosen mode through a fade through `color`. The sandbox
// goes through the ad gate's interstitial first (the fade and the banner hiding run inside it) and reports
// "StartSandboxScene"; any other scene fades, hides the banner and reports "StartStoryScene".
class SceneTransition final : public engine::Component {
public:
    std::string scene = "<Insert scene name>";    // the scene to start; the menu sets it on every mode change
    float duration = 1.0f;                        // the whole fade, half in and half out
    engine::Color color{0.0f, 0.0f, 0.0f, 1.0f};  // the overlay's colour

    // Starts the chosen mode (bound to the play button).
    void PerformTransition();

    static const engine::FieldTable& Fields();

private:
    void FadeTo() const;
};

}  // namespace game
