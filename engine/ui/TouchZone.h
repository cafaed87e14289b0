// SPDX-License-Identifier: MIT
#pragma once
#include "engine/ui/UiBinding.h"
#include "engine/ui/UiControl.h"

namespace engine {

// An area of the screen that turns a finger's drag into a motion: each frame it reports how far its finger
// moved since the last frame, in screen pixels (right and up positive), and zero once the finger rests or
// lifts. It takes touches that begin on its graphics (give it a transparent image to make an invisible
// zone), but never one that begins on another control, even one drawn under it.
class TouchZone : public UiControl {
public:
    ValueRelay<Vec2> onValue;  // receives the drag of each frame while held, then one zero

    Vec2 delta{0.0f};  // run-time: this frame's drag, pixels
    int touchId = -1;  // run-time: the finger that drags it, -1 when none

    static const FieldTable& Fields();

    bool IsTouchZone() const override { return true; }
    void OnInputFrame() override;

protected:
    void OnDisable() override;
};

}  // namespace engine
