// SPDX-License-Identifier: MIT
#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldTable.h"
#include "engine/ui/UiImage.h"
#include "game/shell/SceneLoader.h"

namespace game {

// The skip button of a cut-scene scene: pressed, it performs the scene's scene change. Its arrows stay
// hidden for the first tenth of a second, so a finger still down from the scene before does not seem to skip.
//
// Scene keys: "rightArrows" (list of UiImage paths: the arrows on the button), "sceneLoader" (SceneLoader
// path: the change that skipping performs). Operations bound by name: "SkipCutScene", "ShowArrows".
class SkipCutSceneButton final : public engine::Component {
public:
    static constexpr float kArrowsDelay = 0.1f;  // seconds before the arrows show

    std::vector<engine::Ref<engine::UiImage>> rightArrows;  // the arrows on the button
    engine::Ref<SceneLoader> sceneLoader;                   // what skipping does

    void SkipCutScene();
    void ShowArrows();

    static const engine::FieldTable& Fields();

protected:
    void OnStart() override;
};

}  // namespace game
