// SPDX-License-Identifier: MIT
#include "engine/ui/TouchZone.h"

#include "engine/scene/FieldTable.h"

namespace engine {

// Follows one finger from the frame its touch begins until it ends, and sends its motion through
// onValue. OnInputFrame claims a touch by id and looks that id up again each frame. The last value
// sent stays in delta, which OnDisable also reads to decide whether listeners still need a closing
// zero.
const FieldTable& TouchZone::Fields() {
    static const FieldTable table = FieldTable::Of<TouchZone>()
                                        .Inherit(UiControl::Fields())
                                        .Config("onValue", &TouchZone::onValue)
                                        .State("delta", &TouchZone::delta)
                                        .Unit("pixels")
                                        .State("touchId", &TouchZone::touchId)
                                        .Build();
    return table;
}

void TouchZone::OnInputFrame() {
    if (touchId < 0) {
        if (const Touch* touch = NewTouch()) touchId = touch->id;
    }
    if (touchId < 0) return;
    const Touch* touch = Input::Current().FindTouch(touchId);
    const bool ended = !touch || touch->IsOver();
    // The ended test comes first because touch may be null here.
    const Vec2 next = ended || touch->phase == TouchPhase::Began ? Vec2{0.0f} : touch->delta;
    if (ended) touchId = -1;
    // A resting finger sends one zero, then nothing until it moves again.
    if (next == Vec2{0.0f} && delta == Vec2{0.0f}) return;
    delta = next;
    onValue.Send(*this, delta);
}

void TouchZone::OnDisable() {
    touchId = -1;
    if (delta == Vec2{0.0f}) return;
    delta = Vec2{0.0f};
    // Passing false skips bindings whose target is already gone.
    onValue.Send(*this, delta, false);
}

}  // namespace engine
