// SPDX-License-Identifier: MIT
#pragma once
#include <string>

#include "engine/ui/UiBinding.h"
#include "engine/ui/UiControl.h"

namespace engine {

// Desktop play: the keyboard, the mouse and a gamepad drive the same relays as the on-screen controls, so
// the game cannot tell them apart. WASD or the arrows move (a vector of length at most 1), the mouse looks
// while the pointer is locked (the lock key toggles it; Escape always frees it), Space jumps, Left Shift
// sprints, E acts. A gamepad's left stick moves, its right stick looks, A jumps, the left stick's click or
// the left shoulder sprints, X acts.
//
// Look values are in the touch look's unit, pixels of finger movement per frame: the mouse's motion times
// mouseSensitivity, the right stick's deflection times gamepadLookSpeed per second. Each relay hears only
// changes (a resting look sends one zero).
class DesktopPlayInput : public InputReader {
public:
    ValueRelay<Vec2> onMove;          // move vector, right and forward positive
    ValueRelay<Vec2> onLook;          // look motion, pixels per frame, right and up positive
    ValueRelay<bool> onJump;          // jump held
    ValueRelay<bool> onSprint;        // sprint held
    UiEvent onAct;                    // act pressed
    float mouseSensitivity = 1.0f;    // look pixels per pixel of mouse motion
    float gamepadLookSpeed = 900.0f;  // look pixels per second at full right-stick deflection
    float stickDeadZone = 0.2f;       // stick deflection that reads as zero
    std::string lockKey = "Tab";      // toggles the pointer lock
    std::string actKey = "E";
    std::string jumpKey = "Space";
    std::string sprintKey = "Left Shift";
    bool lockOnStart = false;  // lock the pointer when the scene starts

    Vec2 move{0.0f};      // run-time: the last move sent
    Vec2 look{0.0f};      // run-time: the last look sent
    bool jump = false;    // run-time: the last jump state sent
    bool sprint = false;  // run-time: the last sprint state sent

    static const FieldTable& Fields();

    void OnInputFrame() override;
    // A stick's deflection with the dead zone removed and the rest stretched back to 0..1.
    static Vec2 ApplyDeadZone(Vec2 stick, float deadZone);

protected:
    void OnStart() override;
    void OnDisable() override;

private:
    bool _padActHeld = false;  // the gamepad's act button was down last frame
};

}  // namespace engine
