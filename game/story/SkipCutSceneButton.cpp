// SPDX-License-Identifier: MIT
#include "game/story/SkipCutSceneButton.h"

namespace game {

// Ends a film on request, by a timeline or a scene change depending on which reference is set.
// Separately, each enabling hides the arrows and schedules ShowArrows to bring them back after
// kArrowsDelay.
const engine::FieldTable& SkipCutSceneButton::Fields() {
    static const engine::FieldTable table = engine::FieldTable::Of<SkipCutSceneButton>()
                                                .Config("rightArrows", &SkipCutSceneButton::rightArrows)
                                                .Config("sceneLoader", &SkipCutSceneButton::sceneLoader)
                                                .Config("timeline", &SkipCutSceneButton::timeline)
                                                .Operation("SkipCutScene", &SkipCutSceneButton::SkipCutScene)
                                                .Operation("ShowArrows", &SkipCutSceneButton::ShowArrows)
                                                .Build();
    return table;
}

void SkipCutSceneButton::OnEnable() {
    // A timer left from an earlier enabling would otherwise show the arrows before the full delay
    // of this one had passed.
    CancelInvoke("ShowArrows");
    for (const auto& arrow : rightArrows) arrow->SetEnabled(false);
    Invoke(
        "ShowArrows", [this] { ShowArrows(); }, kArrowsDelay);
}

void SkipCutSceneButton::ShowArrows() {
    for (const auto& arrow : rightArrows) arrow->SetEnabled(true);
}

void SkipCutSceneButton::SkipCutScene() {
    // The timeline wins if both are set; sceneLoader is dereferenced only without one, so an
    // in-house film's button can leave it empty.
    if (timeline) {
        timeline->SkipToEnd();
        return;
    }
    sceneLoader->LoadScene();
}

}  // namespace game
