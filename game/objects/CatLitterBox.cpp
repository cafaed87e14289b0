// SPDX-License-Identifier: MIT
#include "game/objects/CatLitterBox.h"

#include "game/objects/Mischief.h"
#include "game/objects/MischiefDone.h"
#include "game/services/Analytics.h"

namespace game {

// Turns an act on the litter box into a push, a spray with sound, and word to the rival, the
// analytics and the granny. OnStart must have run before the first act, because it fetches the
// body and the audio source that ActWithObject uses unchecked.
const engine::FieldTable& CatLitterBox::Fields() {
    static const engine::FieldTable table = engine::FieldTable::Of<CatLitterBox>()
                                                .Inherit(ActionObject::Fields())
                                                .Config("pushForce", &CatLitterBox::pushForce)
                                                .Unit("N s")
                                                .Config("_particles", &CatLitterBox::_particles)
                                                .Config("sandbox", &CatLitterBox::sandbox)
                                                .State("_audioSource", &CatLitterBox::_audioSource)
                                                .State("_rigidbody", &CatLitterBox::_rigidbody)
                                                .Build();
    return table;
}

void CatLitterBox::OnStart() {
    _audioSource = GetComponent<engine::AudioSource>();
    _audioSource.SetFieldName("_audioSource");
    _rigidbody = GetComponent<engine::RigidBody>();
    _rigidbody.SetFieldName("_rigidbody");
}

void CatLitterBox::ActWithObject() {
    // Nothing in this class sets it back, so the prompt offers the box until its first act, while
    // later taps still run the whole sequence.
    activated = true;
    _rigidbody->AddImpulse(mischief::AwayFromCat(GetNode(), pushForce));
    _particles->Play();
    _audioSource->Play();
    // Read once, so the rival and the granny are sent to the same point.
    const engine::Vec3 position = GetTransform().Position();
    mischief::TellRival(GetScene(), sandbox, position);
    // The one object whose two analytics services know it by different keys.
    if (PrimaryAnalytics* primary = Analytics::Primary()) {
        primary->CustomEvent("ActionObject", {{"LitterBox", "LitterBox"}});
    }
    // Each service is checked on its own: with one absent the other still gets its event, and the
    // mischief and the granny's call follow either way.
    if (SecondaryAnalytics* secondary = Analytics::Secondary()) {
        secondary->Event("ActionObject", {{"CatLitterBox", "CatLitterBox"}});
        secondary->SendBuffered();
    }
    mischief::Done(GetScene(), MischiefKind::LitterBox);
    mischief::CallGranny(position);
}

}  // namespace game
