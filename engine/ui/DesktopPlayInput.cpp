// SPDX-License-Identifier: MIT
#include "engine/ui/DesktopPlayInput.h"

#include <algorithm>

#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/scene/FieldTable.h"

namespace engine {

// Turns keyboard, mouse and gamepad state into move, look, jump and sprint values and an act
// event. OnInputFrame settles the pointer lock first, since mouse look depends on it, then builds
// each value and sends it only if it differs from the field holding the last one sent. Those
// fields are registered here as State, apart from the Config settings.
const FieldTable& DesktopPlayInput::Fields() {
    static const FieldTable table = FieldTable::Of<DesktopPlayInput>()
                                        .Config("onMove", &DesktopPlayInput::onMove)
                                        .Config("onLook", &DesktopPlayInput::onLook)
                                        .Config("onJump", &DesktopPlayInput::onJump)
                                        .Config("onSprint", &DesktopPlayInput::onSprint)
                                        .Config("onAct", &DesktopPlayInput::onAct)
                                        .Config("mouseSensitivity", &DesktopPlayInput::mouseSensitivity)
                                        .AtLeast(0.0)
                                        .Config("gamepadLookSpeed", &DesktopPlayInput::gamepadLookSpeed)
                                        .Unit("pixels/s")
                                        .AtLeast(0.0)
                                        .Config("stickDeadZone", &DesktopPlayInput::stickDeadZone)
                                        .Range(0.0, 1.0)
                                        .Config("lockKey", &DesktopPlayInput::lockKey)
                                        .Config("actKey", &DesktopPlayInput::actKey)
                                        .Config("jumpKey", &DesktopPlayInput::jumpKey)
                                        .Config("sprintKey", &DesktopPlayInput::sprintKey)
                                        .Config("lockOnStart", &DesktopPlayInput::lockOnStart)
                                        .State("move", &DesktopPlayInput::move)
                                        .State("look", &DesktopPlayInput::look)
                                        .State("jump", &DesktopPlayInput::jump)
                                        .State("sprint", &DesktopPlayInput::sprint)
                                        .Build();
    return table;
}

Vec2 DesktopPlayInput::ApplyDeadZone(Vec2 stick, float deadZone) {
    const float length = glm::length(stick);
    // The cap of 0.95 keeps the divisor below at 0.05 or more, even for a dead zone set to 1.
    const float dead = std::clamp(deadZone, 0.0f, 0.95f);
    // This also catches a centred stick, so the division by length below never meets zero.
    if (length <= dead) return Vec2{0.0f};
    // With a dead zone of 0.2, a deflection of 0.6 becomes (0.6 - 0.2) / 0.8 = 0.5, so motion
    // starts from zero at the edge of the zone. A corner reading longer than 1 is held to 1, and
    // the direction is kept.
    const float scaled = std::min(1.0f, (length - dead) / (1.0f - dead));
    return stick * (scaled / length);
}

void DesktopPlayInput::OnStart() {
    if (lockOnStart) Input::Current().SetPointerLock(true);
}

void DesktopPlayInput::OnInputFrame() {
    Input& input = Input::Current();
    if (input.GetKeyDown(lockKey)) input.SetPointerLock(!input.IsPointerLocked());
    // Escape is tested after the toggle, so it wins when both keys go down in one frame.
    if (input.GetKeyDown("Escape")) input.SetPointerLock(false);

    Vec2 keys{0.0f};
    if (input.GetKey("W") || input.GetKey("Up")) keys.y += 1.0f;
    if (input.GetKey("S") || input.GetKey("Down")) keys.y -= 1.0f;
    if (input.GetKey("D") || input.GetKey("Right")) keys.x += 1.0f;
    if (input.GetKey("A") || input.GetKey("Left")) keys.x -= 1.0f;
    // W and D together give (1, 1), of length 1.41, which is cut to (0.71, 0.71) so that diagonals
    // are no faster. Opposite keys cancel to zero.
    if (glm::length(keys) > 1.0f) keys = glm::normalize(keys);
    const Vec2 leftStick = ApplyDeadZone(
        {input.GamepadAxis(gamepad::kLeftX), input.GamepadAxis(gamepad::kLeftY)}, stickDeadZone);
    // Keys replace the stick and are not added to it; the stick counts only while the keys sum to
    // zero.
    const Vec2 nextMove = keys != Vec2{0.0f} ? keys : leftStick;
    if (nextMove != move) {
        // The field is stored before sending, so a listener that reads it sees the new value.
        move = nextMove;
        onMove.Send(*this, move);
    }

    Vec2 nextLook = input.IsPointerLocked() ? input.PointerDelta() * mouseSensitivity : Vec2{0.0f};
    const Vec2 rightStick = ApplyDeadZone(
        {input.GamepadAxis(gamepad::kRightX), input.GamepadAxis(gamepad::kRightY)}, stickDeadZone);
    // The stick gives a speed, so it is multiplied by the frame time: 900 pixels/s at 1/60 s is 15
    // pixels. The mouse delta is already a distance and is not.
    nextLook += rightStick * gamepadLookSpeed * Time::DeltaTime();
    if (nextLook != look) {
        look = nextLook;
        onLook.Send(*this, look);
    }

    const bool nextJump = input.GetKey(jumpKey) || input.GamepadButton(gamepad::kA);
    if (nextJump != jump) {
        jump = nextJump;
        onJump.Send(*this, jump);
    }
    const bool nextSprint = input.GetKey(sprintKey) || input.GamepadButton(gamepad::kLeftStick) ||
                            input.GamepadButton(gamepad::kLeftShoulder);
    if (nextSprint != sprint) {
        sprint = nextSprint;
        onSprint.Send(*this, sprint);
    }
    const bool padAct = input.GamepadButton(gamepad::kX);
    // GetKeyDown reports a press, but the gamepad button reads as held, so its press is found by
    // comparing with the previous frame. Key and button pressed together still invoke onAct once.
    if (input.GetKeyDown(actKey) || (padAct && !_padActHeld)) onAct.Invoke(*this);
    _padActHeld = padAct;
}

void DesktopPlayInput::OnDisable() {
    // Input still held when the reader runs again differs from these cleared values, so it is sent
    // anew.
    move = look = Vec2{0.0f};
    jump = sprint = false;
}

}  // namespace engine
