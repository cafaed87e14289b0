// SPDX-License-Identifier: MIT
#include "engine/ui/OnScreenButton.h"

#include "engine/scene/FieldTable.h"
#include "engine/scene/Node.h"
#include "engine/ui/UiGraphic.h"

namespace engine {

// Follows one finger from landing to lifting. OnInputFrame claims a new touch by id and looks that
// id up on later frames until the touch is missing or over, while SetPressed turns the changes
// into onValue messages.
const FieldTable& OnScreenButton::Fields() {
    static const FieldTable table = FieldTable::Of<OnScreenButton>()
                                        .Inherit(UiControl::Fields())
                                        .Config("onValue", &OnScreenButton::onValue)
                                        .State("pressed", &OnScreenButton::pressed)
                                        .State("touchId", &OnScreenButton::touchId)
                                        .Build();
    return table;
}

void OnScreenButton::OnInputFrame() {
    if (touchId < 0) {
        if (const Touch* touch = NewTouch()) {
            touchId = touch->id;
            SetPressed(true);
        }
    }
    // A touch claimed just above is checked in the same call, so one that is already over sends
    // true and then false within a frame.
    if (touchId < 0) return;
    const Touch* touch = Input::Current().FindTouch(touchId);
    if (!touch || touch->IsOver()) {
        touchId = -1;
        SetPressed(false);
    }
}

void OnScreenButton::SetPressed(bool next) {
    // Drawn before the equality test, so the look is refreshed even when nothing is sent.
    ShowPressed(GetComponent<UiGraphic>(), next);
    if (next == pressed) return;
    pressed = next;
    onValue.Send(*this, pressed);
}

void OnScreenButton::OnDisable() {
    touchId = -1;
    ShowPressed(GetComponent<UiGraphic>(), false);
    if (!pressed) return;
    // Cleared before sending, so a receiver that reads the button back already sees it released.
    pressed = false;
    onValue.Send(*this, pressed, false);
}

}  // namespace engine
