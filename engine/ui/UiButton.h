// SPDX-License-Identifier: MIT
#pragma once
#include "engine/ui/UiBinding.h"
#include "engine/ui/UiControl.h"

namespace engine {

// A button on a canvas: a finger (or the mouse, as touch 0) that lands on it and lifts again over it clicks
// it; sliding off before lifting cancels the click. It shows itself pressed while the finger is down over it.
// A click calls the listeners added in code and the operations bound in content, in that order.
class UiButton : public UiControl {
public:
    UiEvent onClick;  // what a click calls

    int touchId = -1;    // run-time: the finger pressing it, -1 when none
    int clickCount = 0;  // run-time: clicks so far

    static const FieldTable& Fields();

    // Clicks the button now, as a finger would.
    void Click();
    void OnInputFrame() override;

protected:
    void OnDisable() override;

private:
    bool IsOver(Vec2 screenPoint) const;
};

}  // namespace engine
