// SPDX-License-Identifier: MIT
#include "engine/ui/UiButton.h"

#include "engine/scene/FieldTable.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UiGraphic.h"
#include "engine/ui/UiInput.h"

namespace engine {

// Turns a touch into a click. OnInputFrame claims a new touch by id and follows it by that id each
// frame. When the touch ends, touchId and the pressed look are cleared before Click counts and
// sends the event, so listeners find the button already released. OnDisable releases it the same
// way without a click.
const FieldTable& UiButton::Fields() {
    static const FieldTable table = FieldTable::Of<UiButton>()
                                        .Inherit(UiControl::Fields())
                                        .Config("onClick", &UiButton::onClick)
                                        .State("touchId", &UiButton::touchId)
                                        .State("clickCount", &UiButton::clickCount)
                                        .Operation("Click", &UiButton::Click)
                                        .Build();
    return table;
}

void UiButton::Click() {
    ++clickCount;
    onClick.Invoke(*this);
}

// Asks UiInput which control is at the point, so where it names another control, a lift does not
// click this one.
bool UiButton::IsOver(Vec2 screenPoint) const {
    const UiInput* input = GetScene().FindSystem<UiInput>();
    return input && input->ControlAt(screenPoint) == this;
}

void UiButton::OnInputFrame() {
    if (touchId < 0) {
        if (const Touch* touch = NewTouch()) touchId = touch->id;
    }
    if (touchId < 0) return;
    const Touch* touch = Input::Current().FindTouch(touchId);
    UiGraphic* graphic = GetComponent<UiGraphic>();
    // The touch is no longer known, so there is no position to test and no click.
    if (!touch) {
        touchId = -1;
        ShowPressed(graphic, false);
        return;
    }
    const bool over = IsOver(touch->position);
    if (touch->IsOver()) {
        touchId = -1;
        ShowPressed(graphic, false);
        // Only a lifted finger clicks; one the system took back lets go without a click.
        if (touch->phase == TouchPhase::Ended && over && interactable) Click();
        return;
    }
    ShowPressed(graphic, over);
}

void UiButton::OnDisable() {
    touchId = -1;
    ShowPressed(GetComponent<UiGraphic>(), false);
}

}  // namespace engine
