// SPDX-License-Identifier: MIT
#include "engine/ui/OnScreenStick.h"

#include <algorithm>

#include "engine/scene/FieldTable.h"
#include "engine/scene/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiGraphic.h"
#include "engine/ui/UiRect.h"

namespace engine {

// Turns a held finger into a vector. OnInputFrame claims a touch on the stick or, when floating,
// in the zone, converts its screen position to the base's local space, clamps it to Range, applies
// the dead zone and hands the result to SetValue, which moves the knob and sends changes. FloatTo
// and Rest are a pair sharing floatShift: the first adds its move there, the second takes it back.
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
                                        .Config("floating", &OnScreenStick::floating)
                                        .Config("floatZone", &OnScreenStick::floatZone)
                                        .State("value", &OnScreenStick::value)
                                        .State("touchId", &OnScreenStick::touchId)
                                        .State("floatShift", &OnScreenStick::floatShift)
                                        .Unit("canvas units")
                                        .Build();
    return table;
}

// Without a configured range, a 200 by 120 base gives 60. The floor of 1 keeps the divisions in
// OnInputFrame away from zero when the base has no size.
float OnScreenStick::Range() const {
    if (movementRange > 0.0f) return movementRange;
    const UiRect* base = GetComponent<UiRect>();
    if (!base) return 1.0f;
    const Rect rect = base->LocalRect();
    return std::max(1.0f, std::min(rect.size.x, rect.size.y) * 0.5f);
}

void OnScreenStick::OnInputFrame() {
    if (touchId < 0) {
        if (const Touch* touch = NewTouch()) {
            // The stick's own touches come first, so a finger landing on the base holds it without
            // shifting it; only one landing in the zone calls FloatTo.
            touchId = touch->id;
        } else if (UiControl* zone = floating ? floatZone.Get() : nullptr; zone && zone->IsLive()) {
            if (const Touch* landed = zone->NewTouch()) {
                touchId = landed->id;
                FloatTo(landed->position);
            }
        }
    }
    if (touchId < 0) return;
    const Touch* touch = Input::Current().FindTouch(touchId);
    const UiRect* base = GetComponent<UiRect>();
    if (!touch || !base || touch->IsOver()) {
        // Cleared before SetValue, which reads touchId to decide whether the knob looks pressed.
        touchId = -1;
        SetValue(Vec2{0.0f}, Vec2{0.0f});
        Rest();
        return;
    }
    const Canvas* canvas = base->GetCanvas();
    const Camera* through = canvas ? canvas->ConversionCamera() : nullptr;
    Vec2 local{0.0f};
    // When the point cannot be converted, the finger stays claimed and the last value stands.
    if (!base->ScreenPointToLocalPoint(touch->position, through, local)) return;
    Vec2 offset = local - base->LocalRect().Center();
    const float range = Range();
    const float length = glm::length(offset);
    // With a range of 50, an offset of (60, 80) has length 100 and is halved to (30, 40), which
    // makes next (0.6, 0.8).
    if (length > range) offset *= range / length;
    Vec2 next = offset / range;
    // The dead zone reads as zero and the rest is stretched so the value still reaches 1 at the rim.
    const float magnitude = glm::length(next);
    // The 0.95 cap keeps 1 - dead above zero.
    const float dead = std::clamp(deadZone, 0.0f, 0.95f);
    // With dead at 0.08, a magnitude of 0.54 becomes 0.46 / 0.92 = 0.5. A magnitude of zero takes
    // the first branch, so it never divides.
    next = magnitude <= dead ? Vec2{0.0f} : next * ((magnitude - dead) / (1.0f - dead) / magnitude);
    SetValue(next, offset);
}

void OnScreenStick::FloatTo(Vec2 screenPoint) {
    UiRect* base = GetComponent<UiRect>();
    const UiRect* zone = floatZone ? floatZone->GetComponent<UiRect>() : nullptr;
    if (!base || !zone) return;
    const Rect rect = base->ScreenRect();
    const Rect area = zone->ScreenRect();
    // The whole base stays in the zone, so a thumb at the screen's edge still has room to push every way.
    const Vec2 half = rect.size * 0.5f;
    Vec2 centre = screenPoint;
    for (int axis = 0; axis < 2; ++axis) {
        const float low = area.min[axis] + half[axis];
        const float high = area.Max()[axis] - half[axis];
        // For a base 200 wide in a zone from 0 to 300, the centre may lie from 100 to 200, so a
        // touch at 40 gives 100. A zone narrower than the base leaves low above high, and the base
        // is centred on it.
        centre[axis] = low <= high ? std::clamp(centre[axis], low, high) : area.Center()[axis];
    }
    const Vec2 scale = base->ScreenSpace().scale;
    if (scale.x <= 0.0f || scale.y <= 0.0f) return;
    // The rectangles are in screen units while anchoredPosition is in canvas units, hence the
    // division by scale.
    const Vec2 shift = (centre - rect.Center()) / scale;
    base->anchoredPosition += shift;
    floatShift += shift;
}

// Subtracts the shift instead of restoring a saved position, so other changes made to
// anchoredPosition meanwhile are kept.
void OnScreenStick::Rest() {
    if (floatShift == Vec2{0.0f}) return;
    if (UiRect* base = GetComponent<UiRect>()) base->anchoredPosition -= floatShift;
    floatShift = Vec2{0.0f};
}

void OnScreenStick::SetValue(Vec2 next, Vec2 knobOffset) {
    // The knob moves before the equality test because inside the dead zone it follows the finger
    // while the value stays zero.
    if (UiRect* knobRect = knob.Get()) {
        knobRect->anchoredPosition = knobOffset;
        ShowPressed(knobRect->GetComponent<UiGraphic>(), touchId >= 0);
    }
    if (next == value) return;
    value = next;
    onValue.Send(*this, value);
}

// Base and knob go back even when the value is zero, since a finger in the dead zone displaces
// them too; onValue is sent only if the value was not zero.
void OnScreenStick::OnDisable() {
    touchId = -1;
    Rest();
    if (UiRect* knobRect = knob.Get()) knobRect->anchoredPosition = Vec2{0.0f};
    if (value == Vec2{0.0f}) return;
    value = Vec2{0.0f};
    onValue.Send(*this, value, false);
}

}  // namespace engine
