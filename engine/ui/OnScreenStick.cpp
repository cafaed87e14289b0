// SPDX-License-Identifier: MIT
#include "engine/ui/OnScreenStick.h"

#include <algorithm>

#include "engine/scene/FieldTable.h"
#include "engine/scene/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiGraphic.h"
#include "engine/ui/UiRect.h"

namespace engine {

const FieldTable& OnScreenStick::Fields() {
    static const FieldTable table = FieldTable::Of<OnScreenStick>()
                                        .Inherit(UiControl::Fields())
                                        .Config("movementRange", &OnScreenStick::movementRange)
                                        .Unit("canvas units")
                                        .AtLeast(0.0)
                                        .Config("deadZone", &OnScreenStick::deadZone)
                                        .Unit("of the range")
                                        .Range(0.0, 1.0)
                                        .Config("knob", &OnScreenStick::knob)
                                        .Config("onValue", &OnScreenStick::onValue)
                                        .State("value", &OnScreenStick::value)
                                        .State("touchId", &OnScreenStick::touchId)
                                        .Build();
    return table;
}

float OnScreenStick::Range() const {
    if (movementRange > 0.0f) return movementRange;
    const UiRect* base = GetComponent<UiRect>();
    if (!base) return 1.0f;
    const Rect rect = base->LocalRect();
    return std::max(1.0f, std::min(rect.size.x, rect.size.y) * 0.5f);
}

void OnScreenStick::OnInputFrame() {
    if (touchId < 0) {
        if (const Touch* touch = NewTouch()) touchId = touch->id;
    }
    if (touchId < 0) return;
    const Touch* touch = Input::Current().FindTouch(touchId);
    const UiRect* base = GetComponent<UiRect>();
    if (!touch || !base || touch->IsOver()) {
        touchId = -1;
        SetValue(Vec2{0.0f}, Vec2{0.0f});
        return;
    }
    const Canvas* canvas = base->GetCanvas();
    const Camera* through = canvas ? canvas->ConversionCamera() : nullptr;
    Vec2 local{0.0f};
    if (!base->ScreenPointToLocalPoint(touch->position, through, local)) return;
    Vec2 offset = local - base->LocalRect().Center();
    const float range = Range();
    const float length = glm::length(offset);
    if (length > range) offset *= range / length;
    Vec2 next = offset / range;
    // The dead zone reads as zero and the rest is stretched so the value still reaches 1 at the rim.
    const float magnitude = glm::length(next);
    const float dead = std::clamp(deadZone, 0.0f, 0.95f);
    next = magnitude <= dead ? Vec2{0.0f} : next * ((magnitude - dead) / (1.0f - dead) / magnitude);
    SetValue(next, offset);
}

void OnScreenStick::SetValue(Vec2 next, Vec2 knobOffset) {
    if (UiRect* knobRect = knob.Get()) {
        knobRect->anchoredPosition = knobOffset;
        ShowPressed(knobRect->GetComponent<UiGraphic>(), touchId >= 0);
    }
    if (next == value) return;
    value = next;
    onValue.Send(*this, value);
}

void OnScreenStick::OnDisable() {
    touchId = -1;
    if (UiRect* knobRect = knob.Get()) knobRect->anchoredPosition = Vec2{0.0f};
    if (value == Vec2{0.0f}) return;
    value = Vec2{0.0f};
    onValue.Send(*this, value, false);
}

}  // namespace engine
