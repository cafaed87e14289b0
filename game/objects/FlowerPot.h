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
// Broken, it is no longer on offer and acting on it does nothing; its unseen body tumbles on under the shards
// until it comes to rest, and there the mess is shown: the body becomes a low slab lying flat on what holds
// it, for the cat to walk over.
// Its node carries a rigid body, an audio source (the smash) and the pot's box collider.
class FlowerPot final : public ActionObject {
public:
    static constexpr float kBreakSpeed =
        2.0f;  // units per second a pot must exceed to break on its next contact
    // The broken pot's collider: the shards and soil lie this low and the cat walks over them.
    static constexpr engine::Vec3 kMessSize{0.3f, 0.03f, 0.3f};
    // A broken pot is at rest, and its mess laid, after this long slower than these.
    static constexpr float kStillSpeed = 0.1f;  // units per second
    static constexpr float kStillTurn = 0.5f;   // radians per second
    static constexpr float kStillTime = 0.15f;  // seconds

    bool sandbox = false;                         // the sandbox: no rival to tell
    engine::Vec3 forceDirection{0.0f};            // impulse of each push, turned away from the cat
    engine::Ref<engine::ParticleEmitter> effect;  // shards, played when it breaks
    engine::Ref<engine::Node> pot;                // the intact model, hidden when it breaks
    engine::Ref<engine::Node> mess;               // shown where the broken pot comes to rest (optional)
    bool broke = false;                           // it has broken (final)
    float speed = 0.0f;                           // highest speed seen since the last contact

    void ActWithObject() override;

    static const engine::FieldTable& Fields();

protected:
    void OnUpdate() override;
    void OnContactBegin(const engine::Contact& contact) override;

private:
    void Break();
    // Makes the resting body the mess: a low slab lying flat under where the pot lies, the mess shown.
    void LayMess();

    float _stillFor = 0.0f;  // seconds the broken pot has been at rest
    bool _laid = false;      // the mess lies where the pot came to rest
};

}  // namespace game
