// SPDX-License-Identifier: MIT
#pragma once
#include "engine/ui/UiBinding.h"
#include "engine/ui/UiControl.h"

namespace engine {

// An on-screen button held by a finger: it reports true when a finger lands on it and false when that
// finger lifts (wherever it has slid to), and shows itself pressed meanwhile.
class OnScreenButton : public UiControl {
public:
    ValueRelay<bool> onValue;  // receives true on press, false on release

    bool pressed = false;  // run-time: held by a finger now
    int touchId = -1;      // run-time: that finger, -1 when none

    static const FieldTable& Fields();

    void OnInputFrame() override;

protected:
    void OnDisable() override;

private:
    void SetPressed(bool next);
};

}  // namespace engine
