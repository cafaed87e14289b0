// SPDX-License-Identifier: MIT
#pragma once
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldTable.h"

namespace game {

// The cat's input record: what the player wants this frame. The on-screen controls, the touch look and the
// desktop bindings write it; the movement controller reads it.
//
// The look comes in two kinds. A distance (a finger's or the mouse's pixels this frame, a stick's motion
// over this frame) is this frame's whole turn and turns the same at any frame rate; a rate (a bound control's
// direction) is a turn per second, scaled by the frame time. LookInput stores a rate, LookDistanceInput a
// distance.
class TovrinInputs final : public engine::Component {
public:
    enum class LookKind { Rate, Distance };

    engine::Vec2 move{0.0f};             // x right (+) / left (-), y forward (+) / back (-)
    engine::Vec2 look{0.0f};             // x yaw, positive turns right; y pitch, positive tilts the view down
    bool jump = false;                   // a jump is requested
    bool sprint = false;                 // sprint is held
    bool analogMovement = false;         // the length of move scales the target speed
    bool cursorLocked = true;            // kept for the scene's bindings; no behaviour reads it
    bool cursorInputForLook = true;      // kept for the scene's bindings; no behaviour reads it
    LookKind lookKind = LookKind::Rate;  // what look measures, set with it

    void MoveInput(engine::Vec2 newMoveDirection) { move = newMoveDirection; }
    void LookInput(engine::Vec2 newLookDirection) {
        look = newLookDirection;
        lookKind = LookKind::Rate;
    }
    // This frame's look as a distance: pixels moved times the look's sensitivity.
    void LookDistanceInput(engine::Vec2 newLookDistance) {
        look = newLookDistance;
        lookKind = LookKind::Distance;
    }
    void JumpInput(bool newJumpState) { jump = newJumpState; }
    void SprintInput(bool newSprintState) { sprint = newSprintState; }

    static const engine::FieldTable& Fields();
};

}  // namespace game
