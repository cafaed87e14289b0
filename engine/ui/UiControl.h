// SPDX-License-Identifier: MIT
#pragma once
#include "engine/core/Input.h"
#include "engine/scene/Component.h"

namespace engine {

class FieldTable;
class UiGraphic;

// A component that reads the frame's input for the game in the frame's Time step (right after the
// input state is built and time advanced, before physics and every update), so what it relays reaches the
// game's components in the same frame whatever their update order. Readers run in creation order.
class InputReader : public Component {
public:
    // Runs once a frame, in the Time step, while the component is live. It may send values and call bound
    // operations; it must not load scenes or destroy its own node (use the usual deferred calls).
    virtual void OnInputFrame() = 0;

protected:
    void OnCreate() override;
};

// An on-screen control: it takes the touches that begin on its graphics (its node's or its children's)
// and each such touch belongs to it until the touch ends, wherever the finger goes. A touch that begins on
// a control is never taken by a touch zone, whatever their order; a hit-testable graphic of no control on top
// takes the touch from every control under it.
class UiControl : public InputReader {
public:
    bool interactable = true;  // takes new touches (a touch it holds is kept until it ends)

    static const FieldTable& Fields();

    // Touch zones give way to every other control under the same point.
    virtual bool IsTouchZone() const { return false; }
    // Whether this control owns the touch `id` (it began on the control and has not ended before this frame).
    bool OwnsTouch(int id) const;
    // The first touch of this frame owned by this control that began this frame, or null.
    const Touch* NewTouch() const;

protected:
    // Its own graphic's pressed look: a darker tint and a slight shrink while `pressed`.
    void ShowPressed(UiGraphic* graphic, bool pressed) const;
};

}  // namespace engine
