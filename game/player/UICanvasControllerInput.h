// SPDX-License-Identifier: MIT
#pragma once
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldTable.h"
#include "engine/ui/Canvas.h"
#include "game/player/TovrinInputs.h"

namespace engine {
class UiInput;
}

namespace game {

// Where a control graphic is looked for: the screen point of one test.
struct PointerEventData {
    engine::Vec2 position{0.0f};  // pixels, origin bottom-left
};

// The play canvas's link to the cat's input record. The on-screen joystick and buttons call its relays
// (move, look, jump, sprint); after every update it runs the touch look: one finger on the look half of the
// screen (the right half; the left for a left-handed player) that did not begin on an on-screen control turns
// its movement into a look value, which it writes into the record every frame. Desktop look (the locked
// mouse, a gamepad's right stick) comes in through DesktopLookInput in the same unit, pixels per frame, and
// is used while no finger looks.
class UICanvasControllerInput final : public engine::Component {
public:
    engine::Ref<TovrinInputs> tovrinInputs;  // the record the relays and the touch look write
    float sensitivity = 0.0f;                // look per pixel of finger movement
    engine::Vec2 look{0.0f};          // the look value last computed; copied into the record every frame
    engine::Vec2 prevMousePos{0.0f};  // the look finger's position at the previous look step, pixels
    int lookInput = -1;               // the look finger: -1 none, 0 the first touch, 1 the second
    int prevTouch = 0;                // 1 when the tracking last ran on two touches
    engine::Ref<engine::Canvas> m_Raycaster;   // finds the on-screen control graphics under a screen point
    PointerEventData m_PointerEventData;       // the point of the latest candidate test
    engine::UiInput* m_EventSystem = nullptr;  // the scene's touch ownership, taken when the scene starts
    std::vector<engine::UiHit> results;        // the control graphics found by the latest candidate test
    engine::Ref<TovrinInputs> _input;          // no behaviour reads it
    engine::Vec2 desktopLook{0.0f};            // the desktop look motion last relayed, pixels per frame, y up

    // The touch look runs before every other component's late update, the controller's look among them, so a
    // drag turns the view in the frame the finger moves.
    UICanvasControllerInput() { LateUpdateFirst(); }

    static const engine::FieldTable& Fields();

    void VirtualMoveInput(engine::Vec2 virtualMoveDirection);
    void VirtualLookInput(engine::Vec2 virtualLookDirection);
    void VirtualJumpInput(bool virtualJumpState);
    void VirtualSprintInput(bool virtualSprintState);
    // The desktop's look motion (pixels per frame, right and up positive), held until the next one.
    void DesktopLookInput(engine::Vec2 motion);
    // The touch look of this frame.
    void CameraRotation();

protected:
    void OnStart() override;
    void OnLateUpdate() override { CameraRotation(); }

private:
    // Touch k becomes the look finger when it is on no control graphic and on the half of the screen away
    // from the stick (right of the half line, left of it for a left-handed player).
    void CandidateTest(int k);
    void LookStep(int k);
    void ReBase(int k);
    void Reset();
    void OneTouch();
    void TwoTouches();
};

}  // namespace game
