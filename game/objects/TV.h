// SPDX-License-Identifier: MIT
#pragma once
#include "engine/audio/SoundClip.h"
#include "engine/core/Ref.h"
#include "game/objects/ActionObject.h"

namespace game {

// The television the cat topples. It stands kinematic until pushed; each act frees it and pushes it along its
// own right axis. Every contact thuds; the first one also shows the broken screen (over the intact set), calls
// the granny and, in the story, tells the rival. Its node carries the rigid body.
//
// Scene keys: "sandbox" (bool, false: the rival is told), "tvFall" (sound, played at each contact),
// "broken" (node path, the broken look, shown at the first contact).
// Run-time state: "activated", "isCollided" (the first contact has happened).
class TV final : public ActionObject {
public:
    static constexpr float kPushImpulse = 3.0f;  // N s along the set's right axis

    bool sandbox = false;                             // the sandbox: no rival to tell
    engine::AssetRef<engine::SoundClip> tvFall;       // the thud of each contact
    engine::Ref<engine::Node> broken;                 // the broken look
    bool isCollided = false;                          // the first contact has happened

    void ActWithObject() override;

    static const engine::FieldTable& Fields();

protected:
    void OnContactBegin(const engine::Contact& contact) override;
};

}  // namespace game
