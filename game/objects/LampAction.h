// SPDX-License-Identifier: MIT
#pragma once
#include "engine/audio/AudioSource.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/RigidBody.h"
#include "game/objects/ActionObject.h"

namespace game {

// The lamp the cat throws. It stands kinematic until acted on; each act before it lands frees it and adds the
// throw impulse, turned away from the cat (mischief::AwayFromCat). Its first contact after that, whatever it
// touches, is the landing: the crash sounds, the granny comes and, in the story, the rival is told. After the
// landing acting does nothing.
//
// Its node carries the rigid body (kinematic in the scene) and the audio source of the crash, taken when the
// scene starts.
class LampAction final : public ActionObject {
public:
    engine::Ref<engine::RigidBody> _rb;             // the lamp's body, from its own node
    engine::Ref<engine::AudioSource> _audioSource;  // the crash, from its own node
    engine::Vec3 throwDirection{0.0f};              // impulse of each throw, world space
    bool sandbox = false;                           // the sandbox: no rival to tell

    void ActWithObject() override;

    static const engine::FieldTable& Fields();

protected:
    void OnStart() override;
    void OnContactBegin(const engine::Contact& contact) override;
};

}  // namespace game
