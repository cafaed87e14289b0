// SPDX-License-Identifier: MIT
#include "engine/ui/UiControl.h"

#include "engine/scene/FieldTable.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UiGraphic.h"
#include "engine/ui/UiInput.h"

namespace engine {

// Connects controls to the touches they own. Creating a reader asks the scene for its UiInput
// system, which later answers who owns a touch; NewTouch checks this frame's touches against that
// answer.
void InputReader::OnCreate() {
    GetScene().System<UiInput>();
}

const FieldTable& UiControl::Fields() {
    static const FieldTable table =
        FieldTable::Of<UiControl>().Config("interactable", &UiControl::interactable).Build();
    return table;
}

bool UiControl::OwnsTouch(int id) const {
    const UiInput* input = GetScene().FindSystem<UiInput>();
    return input && input->OwnerOf(id) == this;
}

const Touch* UiControl::NewTouch() const {
    for (const Touch& touch : Input::Current().Touches()) {
        if (touch.phase == TouchPhase::Began && OwnsTouch(touch.id)) return &touch;
    }
    return nullptr;
}

void UiControl::ShowPressed(UiGraphic* graphic, bool pressed) const {
    if (!graphic) return;
    // Both values are set outright, not multiplied in, so repeating the call every frame does not
    // darken or shrink further.
    graphic->tint = pressed ? Color{0.82f, 0.82f, 0.86f, 1.0f} : Color{1.0f};
    graphic->pressScale = pressed ? 0.92f : 1.0f;
}

}  // namespace engine
