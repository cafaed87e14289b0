// SPDX-License-Identifier: MIT
#include "game/shell/JoystickMode.h"

#include "engine/scene/Node.h"
#include "game/shell/GameSettings.h"

namespace game {

const engine::FieldTable& JoystickMode::Fields() {
    static const engine::FieldTable table = engine::FieldTable::Of<JoystickMode>()
                                                .Config("stick", &JoystickMode::stick)
                                                .Operation("Apply", &JoystickMode::Apply)
                                                .Build();
    return table;
}

void JoystickMode::OnEnable() {
    Apply();
}

void JoystickMode::OnUpdate() {
    Apply();
}

void JoystickMode::Apply() {
    engine::OnScreenStick* control = stick.Get();
    if (!control) return;
    const bool floating = settings::Read(settings::kFloatingJoystick, 0, 1, 0) == 1;
    control->floating = floating;
    if (engine::UiControl* zone = control->floatZone.Get()) {
        // The zone goes with the stick (hidden in the box). A finger held on the stick keeps the zone until
        // it lifts, so switching mid-drag strands nothing.
        const bool live = floating && control->GetNode().IsActiveInHierarchy();
        if (zone->GetNode().IsActiveSelf() != live && control->touchId < 0) zone->GetNode().SetActive(live);
    }
}

}  // namespace game
