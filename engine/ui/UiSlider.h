// SPDX-License-Identifier: MIT
#pragma once
#include "engine/core/Ref.h"
#include "engine/ui/UiBinding.h"
#include "engine/ui/UiControl.h"

namespace engine {

class UiRect;

// A slider on a canvas: a finger that lands on it sets its value by where it is along the slider's width
// (0 at the left edge, 1 at the right), and keeps setting it as it drags, wherever it goes, until it lifts.
// The fill (a child stretched from the left) reaches to the value and the knob stands at it, both by their
// anchors, so the slider looks the same on every screen. The value goes to onValue whenever it changes.
class UiSlider : public UiControl {
public:
    float value = 0.0f;         // 0..1
    Ref<UiRect> fill;           // stretched from the left edge to the value (optional)
    Ref<UiRect> knob;           // stands at the value (optional)
    ValueRelay<float> onValue;  // receives the value on each change made by a finger

    int touchId = -1;  // run-time: the finger that holds it, -1 when none

    static const FieldTable& Fields();

    // Sets the value (clamped to 0..1) and shows it, without telling onValue: the game showing what is
    // stored.
    void SetValue(float next);
    void OnInputFrame() override;

protected:
    void OnCreate() override;
    void OnDisable() override;

private:
    void Show();
};

}  // namespace engine
