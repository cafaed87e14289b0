// SPDX-License-Identifier: MIT
#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldTable.h"
#include "engine/timeline/TimelinePlayer.h"
#include "engine/ui/UiImage.h"
#include "game/shell/SceneLoader.h"

namespace game {

// The skip button of a film: pressed, it ends the film. A cut-scene scene's button performs the scene's scene
// change; an in-house film's button runs the film's timeline to its end. Each time the button comes on, its
// arrows stay hidden for the first tenth of a second, so a finger still down from the play before does not
// seem to skip.
class SkipCutSceneButton final : public engine::Component {
public:
    static constexpr float kArrowsDelay = 0.1f;  // seconds before the arrows show

    std::vector<engine::Ref<engine::UiImage>> rightArrows;  // the arrows on the button
    // One of the two: the change that skipping performs in a cut-scene scene, or the in-house film it ends.
    engine::Ref<SceneLoader> sceneLoader;
    engine::Ref<engine::TimelinePlayer> timeline;

    void SkipCutScene();
    void ShowArrows();

    static const engine::FieldTable& Fields();

protected:
    void OnEnable() override;
};

}  // namespace game
