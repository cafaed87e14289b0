// SPDX-License-Identifier: MIT
#include "game/story/EndSceneSignalReceiver.h"

namespace game {

// Switches a canvas on when its ActivateUI operation is called by name. The field table binds the
// node from the "canvas" key, which must be set, and a repeated call leaves the canvas on.
const engine::FieldTable& EndSceneSignalReceiver::Fields() {
    static const engine::FieldTable table = engine::FieldTable::Of<EndSceneSignalReceiver>()
                                                .Config("canvas", &EndSceneSignalReceiver::canvas)
                                                .Operation("ActivateUI", &EndSceneSignalReceiver::ActivateUI)
                                                .Build();
    return table;
}

void EndSceneSignalReceiver::ActivateUI() {
    canvas->SetActive(true);
}

}  // namespace game
