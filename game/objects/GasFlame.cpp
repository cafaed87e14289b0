// SPDX-License-Identifier: MIT
#include "game/objects/GasFlame.h"

#include "game/objects/MischiefDone.h"

namespace game {

// Lights the burner: an act sets the inherited `activated` flag, which nothing here clears, plays
// the flame and reports the mischief.
const engine::FieldTable& GasFlame::Fields() {
    static const engine::FieldTable table = engine::FieldTable::Of<GasFlame>()
                                                .Inherit(ActionObject::Fields())
                                                .Config("flame", &GasFlame::flame)
                                                .Build();
    return table;
}

void GasFlame::ActWithObject() {
    activated = true;
    flame->Play();
    // Not guarded by `activated`, so acting on a lit burner reports again.
    mischief::Done(GetScene(), MischiefKind::GasFlame);
}

}  // namespace game
