// SPDX-License-Identifier: MIT
#include "engine/ui/UiSlider.h"

#include <algorithm>

#include "engine/scene/FieldTable.h"
#include "engine/scene/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiGraphic.h"
#include "engine/ui/UiRect.h"

namespace engine {

// Follows one finger along the track and turns its place into a value from 0 to 1. OnInputFrame
// holds the finger by `touchId`, converts its position to the track's local space and passes the
// result to SetValue, which clamps it and has Show move the fill and knob. Only a change made by a
// finger is sent to onValue.
const FieldTable& UiSlider::Fields() {
    static const FieldTable table = FieldTable::Of<UiSlider>()
                                        .Inherit(UiControl::Fields())
                                        .Config("value", &UiSlider::value)
                                        .Range(0.0, 1.0)
                                        .Config("fill", &UiSlider::fill)
                                        .Config("knob", &UiSlider::knob)
                                        .Config("onValue", &UiSlider::onValue)
                                        .State("touchId", &UiSlider::touchId)
                                        .Build();
    return table;
}

void UiSlider::OnCreate() {
    UiControl::OnCreate();
    // Clamps the configured value and brings the fill and knob in line with it.
    SetValue(value);
}

void UiSlider::SetValue(float next) {
    value = std::clamp(next, 0.0f, 1.0f);
    Show();
}

void UiSlider::Show() {
    if (UiRect* bar = fill.Get()) {
        bar->anchorMin = Vec2{0.0f, bar->anchorMin.y};
        bar->anchorMax = Vec2{value, bar->anchorMax.y};
    }
    if (UiRect* handle = knob.Get()) {
        // Equal x anchors pin the knob to one point of its parent's width; the y anchors are kept.
        handle->anchorMin = Vec2{value, handle->anchorMin.y};
        handle->anchorMax = Vec2{value, handle->anchorMax.y};
        ShowPressed(handle->GetComponent<UiGraphic>(), touchId >= 0);
    }
}

void UiSlider::OnInputFrame() {
    // While one finger holds the slider, new touches are not looked at.
    if (touchId < 0) {
        if (const Touch* touch = NewTouch()) touchId = touch->id;
    }
    if (touchId < 0) return;
    const Touch* touch = Input::Current().FindTouch(touchId);
    const UiRect* track = GetComponent<UiRect>();
    if (!touch || !track || touch->IsOver()) {
        // Cleared before Show, so the knob is no longer shown as pressed; the value stays.
        touchId = -1;
        Show();
        return;
    }
    const Canvas* canvas = track->GetCanvas();
    Vec2 local{0.0f};
    if (!track->ScreenPointToLocalPoint(touch->position, canvas ? canvas->ConversionCamera() : nullptr,
                                        local)) {
        return;
    }
    const Rect rect = track->LocalRect();
    // Local x is measured from the pivot: on a track 200 wide with pivot 0.5, x = 50 gives (50 +
    // 100) / 200 = 0.75.
    const float next =
        rect.size.x > 0.0f ? std::clamp((local.x - rect.min.x) / rect.size.x, 0.0f, 1.0f) : 0.0f;
    // Compared before SetValue overwrites the old value.
    const bool changed = next != value;
    SetValue(next);
    if (changed) onValue.Send(*this, value);
}

void UiSlider::OnDisable() {
    touchId = -1;
    Show();
}

}  // namespace engine
