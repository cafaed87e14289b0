// SPDX-License-Identifier: MIT
#pragma once
#include "engine/audio/AudioSource.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldTable.h"

namespace game {

class Chandelier;

// The chandelier's falling body. Every contact it makes, each bounce included, crashes, calls the granny to
// the body and, in the story, tells the rival: there is no once-only guard. Knocks of its own broken-off
// pieces (ChandelierCrash) are not crashes.
//
// It takes the crash sound from its own node and its chandelier from its node or the nearest ancestor at
// creation.
class ChandelierRigidbody final : public engine::Component {
public:
    static constexpr float kCrashSpeed = 1.0f;  // units a second at the contact: slower is a touch, no crash

    engine::Ref<engine::AudioSource> _audio;  // the crash
    engine::Ref<Chandelier> _chandelier;      // the owning chandelier, whose sandbox flag it reads

    static const engine::FieldTable& Fields();

protected:
    void OnCreate() override;
    void OnContactBegin(const engine::Contact& contact) override;
};

}  // namespace game
