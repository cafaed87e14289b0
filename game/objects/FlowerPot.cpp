// SPDX-License-Identifier: MIT
#include "game/objects/FlowerPot.h"

#include <glm/geometric.hpp>

#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/physics/RigidBody.h"
#include "game/objects/Mischief.h"
#include "game/objects/MischiefDone.h"
#include "game/objects/OwnComponent.h"
#include "game/services/Analytics.h"

namespace game {

// Lets a pot be pushed and breaks it once when it touches something after moving fast.
// ActWithObject adds the impulse, OnUpdate keeps the highest speed seen, and OnContactBegin tests
// and clears that peak before it calls Break. The test looks at speed alone, so a pot set moving
// by something other than the cat breaks too.
const engine::FieldTable& FlowerPot::Fields() {
    static const engine::FieldTable table = engine::FieldTable::Of<FlowerPot>()
                                                .Inherit(ActionObject::Fields())
                                                .Config("sandbox", &FlowerPot::sandbox)
                                                .Config("forceDirection", &FlowerPot::forceDirection)
                                                .Config("effect", &FlowerPot::effect)
                                                .Config("pot", &FlowerPot::pot)
                                                .Config("mess", &FlowerPot::mess)
                                                .State("broke", &FlowerPot::broke)
                                                .State("speed", &FlowerPot::speed)
                                                .Build();
    return table;
}

void FlowerPot::ActWithObject() {
    OwnComponent<engine::RigidBody>(*this, "FlowerPot rigid body")
        .AddImpulse(mischief::AwayFromCat(GetNode(), forceDirection));
    // Set but not tested here, so every act adds another impulse.
    activated = true;
}

void FlowerPot::OnUpdate() {
    const float now = glm::length(OwnComponent<engine::RigidBody>(*this, "FlowerPot rigid body").Velocity());
    // Keeps the peak rather than the current speed, which the collision may already have reduced
    // when the contact is handled.
    if (now > speed) speed = now;
}

void FlowerPot::OnContactBegin(const engine::Contact& /*contact*/) {
    // Whatever happens in the reaction, the next break needs a fresh fast movement.
    const bool breaks = speed > kBreakSpeed && !broke;
    // Cleared even when nothing breaks, so a peak of 1.5 does not carry over to the next contact.
    // A peak of exactly 2.0 does not break the pot either.
    speed = 0.0f;
    if (breaks) Break();
}

void FlowerPot::Break() {
    // Set before the reaction starts, so a further contact cannot break the pot again.
    broke = true;
    pot->SetActive(false);
    if (mess) mess->SetActive(true);
    effect->Play();
    auto& smash = OwnComponent<engine::AudioSource>(*this, "FlowerPot audio source");
    smash.pitch = engine::Random::Range(0.9f, 1.1f);
    smash.Play();
    const engine::Vec3 position = GetTransform().Position();
    mischief::TellRival(GetScene(), sandbox, position);
    Analytics::ReportObject("FlowerPot");
    mischief::Done(GetScene(), MischiefKind::FlowerPot);
    mischief::CallGranny(position);
}

}  // namespace game
