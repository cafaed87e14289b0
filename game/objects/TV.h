// SPDX-License-Identifier: MIT
#pragma once
#include "engine/audio/SoundClip.h"
#include "engine/core/Ref.h"
#include "game/objects/ActionObject.h"

namespace game {

// The television the cat topples. It stands kinematic until pushed; each act frees it and pushes it off its
// stand, away from the cat. Every contact thuds; the first one also shows the broken screen (over the intact
// set), calls the granny and, in the story, tells the rival. Its node carries the rigid body.
class TV final : public ActionObject {
public:
    static constexpr float kPushImpulse = 3.0f;   // N s of a push off the stand's front
    static constexpr float kSlideImpulse = 4.5f;  // N s of a push along the stand, off its end
    static constexpr float kSquare = 0.02f;       // a push may lean this little toward the cat (cosine)

    bool sandbox = false;                        // the sandbox: no rival to tell
    engine::AssetRef<engine::SoundClip> tvFall;  // the thud of each contact
    engine::Ref<engine::Node> broken;            // the broken look
    bool isCollided = false;                     // the first contact has happened

    void ActWithObject() override;

    static const engine::FieldTable& Fields();

protected:
    // The impulse of a push: away from a cat within reach (off the stand's front unless the cat is in front,
    // else along the stand, harder), or 3 along its own right axis when no cat is near (a script's push).
    engine::Vec3 PushImpulse() const;
    void OnContactBegin(const engine::Contact& contact) override;
};

}  // namespace game
