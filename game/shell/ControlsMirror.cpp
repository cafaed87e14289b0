// SPDX-License-Identifier: MIT
#include "game/shell/ControlsMirror.h"

#include "engine/scene/Node.h"
#include "engine/ui/UiRect.h"
#include "game/shell/GameSettings.h"

namespace game {

const engine::FieldTable& ControlsMirror::Fields() {
    static const engine::FieldTable table = engine::FieldTable::Of<ControlsMirror>()
                                                .Config("controls", &ControlsMirror::controls)
                                                .State("mirrored", &ControlsMirror::mirrored)
                                                .Operation("Apply", &ControlsMirror::Apply)
                                                .Build();
    return table;
}

void ControlsMirror::OnEnable() {
    Apply();
}

void ControlsMirror::OnUpdate() {
    // The switch may change in the pause menu's settings: follow it at once.
    Apply();
}

void ControlsMirror::Apply() {
    const bool wanted = settings::Read(settings::kLeftHanded, 0, 1, 0) == 1;
    if (wanted != mirrored) Flip();
}

void ControlsMirror::Flip() {
    for (const engine::Ref<engine::Node>& control : controls) {
        engine::Node* node = control.Get();
        auto* rect = node ? node->GetComponent<engine::UiRect>() : nullptr;
        if (!rect) continue;
        // The same place measured from the other side: anchors, pivot and offset reflected about the middle.
        const float anchorMin = rect->anchorMin.x;
        rect->anchorMin.x = 1.0f - rect->anchorMax.x;
        rect->anchorMax.x = 1.0f - anchorMin;
        rect->pivot.x = 1.0f - rect->pivot.x;
        rect->anchoredPosition.x = -rect->anchoredPosition.x;
    }
    mirrored = !mirrored;
}

}  // namespace game
