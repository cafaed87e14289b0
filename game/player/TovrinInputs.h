// SPDX-License-Identifier: MIT
#pragma once
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldTable.h"

namespace game {

// The cat's input record: what the player wants this frame. The on-screen controls, the touch look and the
// desktop bindings write it; the movement controller reads it.
//
// Scene keys: "analogMovement" (bool, false), "cursorLocked" (bool, true), "cursorInputForLook" (bool, true).
class TovrinInputs final : public engine::Component {
public:
    engine::Vec2 move{0.0f};        // x right (+) / left (-), y forward (+) / back (-)
    engine::Vec2 look{0.0f};        // x yaw, positive turns right; y pitch, positive tilts the view down
    bool jump = false;              // a jump is requested
    bool sprint = false;            // sprint is held
    bool analogMovement = false;    // the length of move scales the target speed
    bool cursorLocked = true;       // kept for the scene's bindings; no behaviour reads it
    bool cursorInputForLook = true; // kept for the scene's bindings; no behaviour reads it

    void MoveInput(engine::Vec2 newMoveDirection) { move = newMoveDirection; }
    void LookInput(engine::Vec2 newLookDirection) { look = newLookDirection; }
    void JumpInput(bool newJumpState) { jump = newJumpState; }
    void SprintInput(bool newSprintState) { sprint = newSprintState; }

    static const engine::FieldTable& Fields();
};

}  // namespace game
