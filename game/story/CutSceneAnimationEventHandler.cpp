// SPDX-License-Identifier: MIT
#include "game/story/CutSceneAnimationEventHandler.h"

#include "engine/core/Ref.h"
#include "engine/scene/Instance.h"
#include "game/story/CutSceneManager.h"

namespace game {

// Relays a film's closing signal: the operation table exposes CutSceneEnded by name, and a call
// goes straight on to the scene's CutSceneManager, which brings play back. The relay itself keeps
// no state.
const engine::FieldTable& CutSceneAnimationEventHandler::Fields() {
    static const engine::FieldTable table =
        engine::FieldTable::Of<CutSceneAnimationEventHandler>()
            .Operation("CutSceneEnded", &CutSceneAnimationEventHandler::CutSceneEnded)
            .Build();
    return table;
}

void CutSceneAnimationEventHandler::CutSceneEnded() {
    engine::The<CutSceneManager>().CutSceneEnded();
}

}  // namespace game
