// SPDX-License-Identifier: MIT
#include "game/objects/FlowerPot.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <limits>

#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "game/objects/Mischief.h"
#include "game/objects/MischiefDone.h"
#include "game/objects/OwnComponent.h"
#include "game/services/Analytics.h"

namespace game {

const engine::FieldTable& FlowerPot::Fields() {
    static const engine::FieldTable table = engine::FieldTable::Of<FlowerPot>()
                                                .Inherit(ActionObject::Fields())
                                                .Config("sandbox", &FlowerPot::sandbox)
                                                .Config("forceDirection", &FlowerPot::forceDirection)
                                                .Unit("N s")
                                                .Config("effect", &FlowerPot::effect)
                                                .Config("pot", &FlowerPot::pot)
                                                .Config("mess", &FlowerPot::mess)
                                                .State("broke", &FlowerPot::broke)
                                                .State("speed", &FlowerPot::speed)
                                                .Unit("units/s")
                                                .Build();
    return table;
}

void FlowerPot::ActWithObject() {
    // Shards and soil are no pot to push: a tap on the mess does nothing.
    if (broke) return;
    OwnComponent<engine::RigidBody>(*this, "FlowerPot rigid body")
        .AddImpulse(mischief::AwayFromCat(GetNode(), forceDirection));
    activated = true;
}

void FlowerPot::OnUpdate() {
    auto& body = OwnComponent<engine::RigidBody>(*this, "FlowerPot rigid body");
    const float now = glm::length(body.Velocity());
    if (now > speed) speed = now;
    if (!broke || _laid) return;
    // The broken pot tumbles on as it would; once it has come to rest, the mess lies there.
    const bool still = now < kStillSpeed && glm::length(body.AngularVelocity()) < kStillTurn;
    _stillFor = still ? _stillFor + engine::Time::DeltaTime() : 0.0f;
    if (_stillFor >= kStillTime) LayMess();
}

void FlowerPot::OnContactBegin(const engine::Contact& /*contact*/) {
    // Whatever happens in the reaction, the next break needs a fresh fast movement.
    const bool breaks = speed > kBreakSpeed && !broke;
    speed = 0.0f;
    if (breaks) Break();
}

void FlowerPot::Break() {
    broke = true;
    activated = true;  // nothing left to offer
    pot->SetActive(false);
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

void FlowerPot::LayMess() {
    _laid = true;
    auto& body = OwnComponent<engine::RigidBody>(*this, "FlowerPot rigid body");
    auto& box = OwnComponent<engine::BoxCollider>(*this, "FlowerPot box collider");
    engine::Transform& transform = GetTransform();
    // The mess starts under the pot as it was: level with its lowest corner, below its middle.
    const engine::Mat4& toWorld = transform.LocalToWorld();
    const engine::Vec3 half = box.size * 0.5f;
    float lowest = std::numeric_limits<float>::max();
    for (int i = 0; i < 8; ++i) {
        const engine::Vec3 corner{(i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y,
                                  (i & 4) ? half.z : -half.z};
        lowest = std::min(lowest, (toWorld * engine::Vec4(box.center + corner, 1.0f)).y);
    }
    const engine::Vec3 middle = engine::Vec3(toWorld * engine::Vec4(box.center, 1.0f));
    // It lies flat, turned the way the pot faced (or, for a pot standing on its head, the way its top did).
    engine::Vec3 heading = transform.Forward();
    if (std::abs(heading.y) > 0.99f) heading = transform.Up();
    heading.y = 0.0f;
    transform.SetPosition({middle.x, lowest, middle.z});
    transform.SetRotation(engine::LookRotation(glm::normalize(heading)));
    // A low slab the cat walks over, no longer the pot's standing box; it never turns, so it stays flat on
    // what it lies on.
    box.size = kMessSize;
    box.center = {0.0f, kMessSize.y * 0.5f, 0.0f};
    box.Rebuild();
    body.freezeRotationX = body.freezeRotationY = body.freezeRotationZ = true;
    body.SetAngularVelocity(engine::Vec3{0.0f});
    body.SetVelocity(engine::Vec3{0.0f});
    if (mess) mess->SetActive(true);
}

}  // namespace game
