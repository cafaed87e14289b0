// SPDX-License-Identifier: MIT
#include "game/objects/ActionObject.h"

namespace game {

// Builds once, on first use, the table every kind inherits; ActWithObject is virtual, so the
// operation bound here runs the kind's own override.
const engine::FieldTable& ActionObject::Fields() {
    static const engine::FieldTable table = engine::FieldTable::Of<ActionObject>()
                                                .State("activated", &ActionObject::activated)
                                                .Operation("ActWithObject", &ActionObject::ActWithObject)
                                                .Build();
    return table;
}

}  // namespace game
