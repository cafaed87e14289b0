// SPDX-License-Identifier: MIT
#include "game/objects/Sausages.h"

#include "engine/physics/RigidBody.h"
#include "engine/scene/Instance.h"
#include "engine/scene/Node.h"
#include "game/granny/Granny.h"
#include "game/objects/MischiefDone.h"
#include "game/services/Analytics.h"

namespace game {

const engine::FieldTable& Sausages::Fields() {
    static const engine::FieldTable table =
        engine::FieldTable::Of<Sausages>().Inherit(ActionObject::Fields()).Build();
    return table;
}

void Sausages::ActWithObject() {
    if (activated) return;
    // The sausages hang held (kinematic) until the bunch is knocked: a free body resting on a rail by its
    // knot rolls off by itself sooner or later.
    for (engine::RigidBody* body : GetNode().GetComponentsInChildren<engine::RigidBody>()) {
        body->SetKinematic(false);
        body->AddImpulse(kKnockImpulse * engine::kForward);
    }
    activated = true;
    Analytics::ReportObject("Sausages");
    mischief::Done(GetScene(), MischiefKind::Sausages);
    engine::The<Granny>().ForceCheckForCat();
}

}  // namespace game
