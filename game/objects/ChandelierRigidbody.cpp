// SPDX-License-Identifier: MIT
#include "game/objects/ChandelierRigidbody.h"

#include "engine/physics/Contact.h"
#include "engine/scene/Node.h"
#include "game/objects/Chandelier.h"
#include "game/objects/ChandelierCrash.h"
#include "game/objects/Mischief.h"

namespace game {

const engine::FieldTable& ChandelierRigidbody::Fields() {
    static const engine::FieldTable table = engine::FieldTable::Of<ChandelierRigidbody>()
                                                .State("_audio", &ChandelierRigidbody::_audio)
                                                .State("_chandelier", &ChandelierRigidbody::_chandelier)
                                                .Build();
    return table;
}

void ChandelierRigidbody::OnCreate() {
    _audio = GetComponent<engine::AudioSource>();
    _audio.SetFieldName("_audio");
    _chandelier = GetNode().GetComponentInParent<Chandelier>();
    _chandelier.SetFieldName("_chandelier");
}

void ChandelierRigidbody::OnContactBegin(const engine::Contact& contact) {
    // Its own pieces, broken off at the landing, knock against it; that is no fresh crash.
    if (const auto* crash = GetComponent<ChandelierCrash>();
        crash && contact.otherNode && crash->IsLoosePiece(*contact.otherNode)) {
        return;
    }
    // Lying on the floor it may rock against a leg or a wall for good; a touch that slow is no crash, and
    // calling her for each one kept her hunting for ever.
    if (contact.relativeSpeed < kCrashSpeed) return;
    _audio->Play();
    const engine::Vec3 position = GetTransform().Position();
    mischief::TellRival(GetScene(), _chandelier->sandbox, position);
    mischief::CallGranny(position);
}

}  // namespace game
