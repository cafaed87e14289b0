// SPDX-License-Identifier: MIT
#pragma once
#include "engine/audio/AudioSource.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/ParticleEmitter.h"
#include "game/objects/ActionObject.h"

namespace game {

// The cat's litter box. Every act pushes it, sprays litter with its sound, calls the granny to it, tells the
// rival in the story, and reports the mischief ("ActionObject" with the key "LitterBox" to the first
// analytics service and "CatLitterBox" to the second). Its node carries the rigid body and the audio source.
class CatLitterBox final : public ActionObject {
public:
    engine::Vec3 pushForce{0.0f};                     // the push's impulse, turned away from the cat
    engine::Ref<engine::ParticleEmitter> _particles;  // the litter spray
    bool sandbox = false;                             // the sandbox: no rival to tell
    engine::Ref<engine::AudioSource> _audioSource;    // the litter sound, from its own node
    engine::Ref<engine::RigidBody> _rigidbody;        // the box's body, from its own node

    void ActWithObject() override;

    static const engine::FieldTable& Fields();

protected:
    void OnStart() override;
};

}  // namespace game
