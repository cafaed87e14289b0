// SPDX-License-Identifier: MIT
#pragma once
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/ParticleEmitter.h"
#include "game/objects/ActionObject.h"

namespace game {

// The flower pot the cat pushes off its shelf. Acting pushes it (again and again, if the cat likes); it
// breaks once, at the first contact after it moved faster than 2 units a second: the intact model goes,
// shards fly, it smashes at a slightly varied pitch, the granny comes and, in the story, the rival is told.
// Its node carries a rigid body, an audio source (the smash) and the pot's collider.
//
// Scene keys: "sandbox" (bool, false: the rival is told), "forceDirection" (vector, impulse of a push, N s,
// turned away from the cat), "effect" (particle emitter path, the shards), "pot" (node path, the intact
// model), "mess" (node path, optional: the shards and spilled soil, hidden until it breaks, then shown where
// it broke). Run-time state: "activated", "broke", "speed" (highest speed since the last contact, units per
// second).
class FlowerPot final : public ActionObject {
public:
    static constexpr float kBreakSpeed =
        2.0f;  // units per second a pot must exceed to break on its next contact

    bool sandbox = false;                         // the sandbox: no rival to tell
    engine::Vec3 forceDirection{0.0f};            // impulse of each push, world space
    engine::Ref<engine::ParticleEmitter> effect;  // shards, played when it breaks
    engine::Ref<engine::Node> pot;                // the intact model, hidden when it breaks
    engine::Ref<engine::Node> mess;               // shown when it breaks (optional)
    bool broke = false;                           // it has broken (final)
    float speed = 0.0f;                           // highest speed seen since the last contact

    void ActWithObject() override;

    static const engine::FieldTable& Fields();

protected:
    void OnUpdate() override;
    void OnContactBegin(const engine::Contact& contact) override;

private:
    void Break();
};

}  // namespace game
