// SPDX-License-Identifier: MIT
#include "game/objects/Chandelier.h"

#include "game/objects/MischiefDone.h"
#include "game/services/Analytics.h"

namespace game {

// Releases the hanging chandelier once: the first act sets the inherited `activated` flag, turns
// the falling body dynamic and then sends the two reports.
const engine::FieldTable& Chandelier::Fields() {
    static const engine::FieldTable table = engine::FieldTable::Of<Chandelier>()
                                                .Inherit(ActionObject::Fields())
                                                .Config("_rigidbody", &Chandelier::_rigidbody)
                                                .Config("sandbox", &Chandelier::sandbox)
                                                .Build();
    return table;
}

void Chandelier::ActWithObject() {
    if (activated) return;
    activated = true;
    // ChandelierCrash::OnUpdate waits for its body to stop being kinematic, so this call also sets
    // off the tumble.
    _rigidbody->SetKinematic(false);
    Analytics::ReportObject("Chandelier");
    mischief::Done(GetScene(), MischiefKind::Chandelier);
}

}  // namespace game
