// SPDX-License-Identifier: MIT
#include "game/shell/SceneTransition.h"

#include "game/services/Analytics.h"
#include "game/shell/AdGatePass.h"
#include "game/shell/SceneFade.h"

namespace game {

// Starts a scene through a fade, hides the banner and reports which mode began, with the scene's
// name choosing the path.
const engine::FieldTable& SceneTransition::Fields() {
    static const engine::FieldTable table =
        engine::FieldTable::Of<SceneTransition>()
            .Config("scene", &SceneTransition::scene)
            .Config("duration", &SceneTransition::duration)
            .Unit("s")
            .Config("color", &SceneTransition::color)
            .Operation("PerformTransition", &SceneTransition::PerformTransition)
            .Build();
    return table;
}

void SceneTransition::PerformTransition() {
    if (scene == "SandboxScene") {
        // The lambda uses `this`, so the component has to exist until the gate has called it. The
        // report below stands outside it and does not depend on that call.
        PassInterstitial([this] {
            FadeTo();
            HideBanner();
        });
        Analytics::Report("StartSandboxScene");
        return;
    }
    FadeTo();
    HideBanner();
    Analytics::Report("StartStoryScene");
}

void SceneTransition::FadeTo() const {
    SceneFade::Begin(GetScene(), scene, duration, color);
}

}  // namespace game
