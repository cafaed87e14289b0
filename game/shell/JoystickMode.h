// SPDX-License-Identifier: MIT
#pragma once
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldTable.h"
#include "engine/ui/OnScreenStick.h"

namespace game {

// The on-screen stick fixed in its place or floating ("floating_joystick" 1 in the settings): floating, the
// stick comes to wherever the thumb lands in its zone of the screen (the stick's half, below the top bar),
// and the zone is live only then, so a fixed stick leaves the rest of that half to nothing. It follows the
// stored choice from the first frame and whenever the settings change it.
class JoystickMode final : public engine::Component {
public:
    engine::Ref<engine::OnScreenStick> stick;  // the stick it sets; its floatZone is the zone

    static const engine::FieldTable& Fields();

    void Apply();

protected:
    void OnEnable() override;
    void OnUpdate() override;
};

}  // namespace game
