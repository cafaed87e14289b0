// SPDX-License-Identifier: MIT
#include "game/story/SkipCutSceneButton.h"

namespace game {

const engine::FieldTable& SkipCutSceneButton::Fields() {
    static const engine::FieldTable table = engine::FieldTable::Of<SkipCutSceneButton>()
                                                .Config("rightArrows", &SkipCutSceneButton::rightArrows)
                                                .Config("sceneLoader", &SkipCutSceneButton::sceneLoader)
                                                .Operation("SkipCutScene", &SkipCutSceneButton::SkipCutScene)
                                                .Operation("ShowArrows", &SkipCutSceneButton::ShowArrows)
                                                .Build();
    return table;
}

void SkipCutSceneButton::OnStart() {
    for (const auto& arrow : rightArrows) arrow->SetEnabled(false);
    Invoke(
        "ShowArrows", [this] { ShowArrows(); }, kArrowsDelay);
}

void SkipCutSceneButton::ShowArrows() {
    for (const auto& arrow : rightArrows) arrow->SetEnabled(true);
}

void SkipCutSceneButton::SkipCutScene() {
    sceneLoader->LoadScene();
}

}  // namespace game
