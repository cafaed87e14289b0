// SPDX-License-Identifier: MIT
#include "game/story/CutSceneAnimationEventHandler.h"

#include "engine/core/Ref.h"
#include "game/story/CutSceneManager.h"

namespace game {

const engine::FieldTable& CutSceneAnimationEventHandler::Fields() {
    static const engine::FieldTable table =
        engine::FieldTable::Of<CutSceneAnimationEventHandler>()
            .Operation("CutSceneEnded", &CutSceneAnimationEventHandler::CutSceneEnded)
            .Build();
    return table;
}

void CutSceneAnimationEventHandler::CutSceneEnded() {
    if (!CutSceneManager::Instance) throw engine::MissingReference("CutSceneManager.Instance");
    CutSceneManager::Instance->CutSceneEnded();
}

}  // namespace game
