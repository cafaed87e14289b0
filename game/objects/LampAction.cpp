// SPDX-License-Identifier: MIT
#include "game/objects/LampAction.h"

#include "game/objects/Mischief.h"
#include "game/objects/MischiefDone.h"
#include "game/services/Analytics.h"

namespace game {

// Throws the lamp and turns its first contact into noise. ActWithObject pushes the body for as
// long as `activated` is false; OnContactBegin sets that flag, which shuts out both later pushes
// and later contacts. OnStart has to take the body and the audio source before either of them
// runs.
const engine::FieldTable& LampAction::Fields() {
    static const engine::FieldTable table = engine::FieldTable::Of<LampAction>()
                                                .Inherit(ActionObject::Fields())
                                                .State("_rb", &LampAction::_rb)
                                                .State("_audioSource", &LampAction::_audioSource)
                                                .Config("throwDirection", &LampAction::throwDirection)
                                                .Unit("N s")
                                                .Config("sandbox", &LampAction::sandbox)
                                                .Build();
    return table;
}

void LampAction::OnStart() {
    _rb = GetComponent<engine::RigidBody>();
    _rb.SetFieldName("_rb");
    _audioSource = GetComponent<engine::AudioSource>();
    _audioSource.SetFieldName("_audioSource");
}

void LampAction::ActWithObject() {
    if (activated) return;
    // A kinematic body doesn't respond to impulses, so it is freed before the push.
    _rb->SetKinematic(false);
    _rb->AddImpulse(mischief::AwayFromCat(GetNode(), throwDirection));
}

void LampAction::OnContactBegin(const engine::Contact& /*contact*/) {
    if (activated) return;
    // Set before the reactions, so a bounce or a second touch can't run them again, even if one of
    // them ends this step early.
    activated = true;
    _audioSource->Play();
    const engine::Vec3 position = GetTransform().Position();
    mischief::TellRival(GetScene(), sandbox, position);
    Analytics::ReportObject("LampAction");
    mischief::Done(GetScene(), MischiefKind::LampAction);
    mischief::CallGranny(position);
}

}  // namespace game
