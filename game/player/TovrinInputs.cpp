// SPDX-License-Identifier: MIT
#include "game/player/TovrinInputs.h"

namespace game {

// Describes the input record to the engine by field name: the live input as state, the three
// switches as configuration, and the look kind by names listed in the order of the enum, which
// must stay in step with it.
const engine::FieldTable& TovrinInputs::Fields() {
    static const engine::FieldTable table =
        engine::FieldTable::Of<TovrinInputs>()
            .State("move", &TovrinInputs::move)
            .State("look", &TovrinInputs::look)
            .State("jump", &TovrinInputs::jump)
            .State("sprint", &TovrinInputs::sprint)
            .Config("analogMovement", &TovrinInputs::analogMovement)
            .Config("cursorLocked", &TovrinInputs::cursorLocked)
            .Config("cursorInputForLook", &TovrinInputs::cursorInputForLook)
            .Enum("lookKind", &TovrinInputs::lookKind, {"Rate", "Distance"}, false)
            .Build();
    return table;
}

}  // namespace game
