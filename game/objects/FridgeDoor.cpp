// SPDX-License-Identifier: MIT
#include "game/objects/FridgeDoor.h"

#include "engine/scene/Node.h"
#include "game/objects/MischiefDone.h"

namespace game {

// Swings the door between two absolute yaws. `opened` flips when a turn starts, not when it ends,
// so an act during a turn reverses it.
const engine::FieldTable& FridgeDoor::Fields() {
    static const engine::FieldTable table = engine::FieldTable::Of<FridgeDoor>()
                                                .Inherit(ActionObject::Fields())
                                                .State("opened", &FridgeDoor::opened)
                                                .Build();
    return table;
}

void FridgeDoor::ActWithObject() {
    const bool wasOpen = opened;
    opened = !wasOpen;
    // A turn still under way would pull against the new one.
    _turn.Kill();
    // The goal does not build on the current rotation, so turns cut short leave no error to add
    // up.
    const engine::Quat goal = engine::EulerDegrees(0.0f, wasOpen ? 0.0f : kOpenYaw, 0.0f);
    _turn = engine::tween::Rotate(GetNode(), goal, kTurnTime);
    // Closing the door is not reported.
    if (opened) mischief::Done(GetScene(), MischiefKind::FridgeDoor);
}

}  // namespace game
