// SPDX-License-Identifier: MIT
#pragma once
#include "engine/ui/UiBinding.h"
#include "engine/ui/UiControl.h"

namespace engine {

class UiRect;

// An on-screen joystick: a finger that lands on it drags its knob within its circle, and it reports where
// the knob is as a vector of length at most 1 (right and up positive), back to zero when the finger lifts.
// The stick's rectangle is its base, centred on its pivot; the knob is a child rectangle anchored at the
// base's centre, which the stick moves. The value goes to onValue whenever it changes.
// A floating stick also takes a finger that lands anywhere in its floatZone (a control of its own, drawn
// under the others, that gives way to every other control there): the base jumps to put its centre under the
// finger, kept wholly inside the zone, and goes back to its resting place when the finger lifts. A fixed
// stick takes only fingers that land on it.
class OnScreenStick : public UiControl {
public:
    float movementRange = 0.0f;  // knob travel from the centre, canvas units; 0: half the base's smaller side
    float deadZone = 0.08f;      // fraction of the range that reads as zero
    Ref<UiRect> knob;            // the knob the stick moves (optional)
    ValueRelay<Vec2> onValue;    // receives the value on each change
    bool floating = false;       // the base comes to where a finger lands in floatZone
    Ref<UiControl> floatZone;    // where a floating stick may be put down (optional)

    Vec2 value{0.0f};       // run-time: the stick's vector, each axis -1..1, length at most 1
    int touchId = -1;       // run-time: the finger that holds it, -1 when none
    Vec2 floatShift{0.0f};  // run-time: how far the base stands from its resting place

    static const FieldTable& Fields();

    void OnInputFrame() override;

protected:
    void OnDisable() override;

private:
    float Range() const;
    // Puts the base's centre under `screenPoint`, as near as the zone allows.
    void FloatTo(Vec2 screenPoint);
    void Rest();
    void SetValue(Vec2 next, Vec2 knobOffset);
};

}  // namespace engine
