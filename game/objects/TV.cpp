// SPDX-License-Identifier: MIT
#include "game/objects/TV.h"

#include "engine/audio/Audio.h"
#include "engine/physics/RigidBody.h"
#include "game/objects/Mischief.h"
#include "game/objects/MischiefDone.h"
#include "game/objects/OwnComponent.h"
#include "game/services/Analytics.h"

namespace game {

const engine::FieldTable& TV::Fields() {
    static const engine::FieldTable table = engine::FieldTable::Of<TV>()
                                                .Inherit(ActionObject::Fields())
                                                .Config("sandbox", &TV::sandbox)
                                                .Config("tvFall", &TV::tvFall)
                                                .Config("broken", &TV::broken)
                                                .State("isCollided", &TV::isCollided)
                                                .Build();
    return table;
}

void TV::ActWithObject() {
    activated = true;
    auto& body = OwnComponent<engine::RigidBody>(*this, "TV rigid body");
    body.SetKinematic(false);
    body.AddImpulse(kPushImpulse * GetTransform().Right());
}

void TV::OnContactBegin(const engine::Contact& /*contact*/) {
    const engine::Vec3 position = GetTransform().Position();
    engine::Audio::PlayClipAtPoint(GetScene(), tvFall, position);
    if (isCollided) return;
    isCollided = true;
    mischief::TellRival(GetScene(), sandbox, position);
    broken->SetActive(true);
    Analytics::ReportObject("TV");
    mischief::Done(GetScene(), MischiefKind::TV);
    mischief::CallGranny(position);
}

}  // namespace game
