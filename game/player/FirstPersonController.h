// SPDX-License-Identifier: MIT
#pragma once
#include "engine/anim/Animator.h"
#include "engine/core/Ref.h"
#include "engine/physics/CharacterMover.h"
#include "engine/physics/RaycastHit.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldTable.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Node.h"
#include "game/objects/ActionObject.h"
#include "game/player/TovrinInputs.h"

namespace game {

// The cat's movement: once a frame it applies gravity and jumping, probes the ground, moves the body with the
// capsule mover and runs the tap-to-act check; after every update it turns the body (yaw) and tilts the
// camera target (pitch) from the look input (a look rate scaled by the frame time, a look distance by
// kLookReferenceStep). It also drives the first-person paws' "Jump" trigger and "Run" flag.
// It reads the player's intent from the TovrinInputs on the same node and stops while the cat hides in a box.
class FirstPersonController final : public engine::Component {
public:
    static inline FirstPersonController* Instance = nullptr;  // the scene's controller, set at creation

    float MoveSpeed = 4.0f;              // walking speed
    float SprintSpeed = 6.0f;            // sprinting speed
    float RotationSpeed = 1.0f;          // factor applied to the look input
    float SpeedChangeRate = 10.0f;       // rate of speed change
    float JumpHeight = 1.2f;             // height of a jump
    float Gravity = -15.0f;              // vertical acceleration, negative is down
    float JumpTimeout = 0.1f;            // time on the ground before the next jump
    float GroundedOffset = -0.14f;       // the probe's centre lies this far below the body (negative: above)
    float GroundedRadius = 0.5f;         // radius of the ground probe
    engine::LayerMask GroundLayers = 0;  // layers that count as ground, a mask as a number; 0: none
    engine::Ref<engine::Node> CameraTarget;      // the node whose local pitch the look sets
    float TopClamp = 90.0f;                      // largest pitch of the camera target
    float BottomClamp = -90.0f;                  // smallest pitch of the camera target
    engine::Ref<engine::Animator> pawsAnimator;  // the first-person paws' state machine

    bool Grounded = true;             // result of the last ground probe
    float _cameraTargetPitch = 0.0f;  // accumulated pitch, degrees; positive tilts the view down
    float _speed = 0.0f;              // current horizontal speed, units per second
    float _rotationVelocity = 0.0f;   // yaw applied this frame, degrees
    float _verticalVelocity = 0.0f;   // vertical speed, units per second, positive is up
    float _terminalVelocity = 53.0f;  // gravity acts only below this vertical speed
    float _jumpTimeoutDelta = 0.0f;   // time left before a jump is allowed, seconds
    engine::Ref<engine::CharacterMover> _controller;  // the capsule mover on this node
    engine::Ref<TovrinInputs> _input;                 // the input record on this node
    bool jumpTrigger = false;                         // the paws' jump fired during this stay on the ground

    engine::RaycastHit hit;                  // result of the last tap ray cast
    engine::Ref<ActionObject> raycastedObj;  // the object under the pointer when it was pressed
    double tapTime = 0.0;                    // game clock at that press, seconds

    static constexpr float _threshold = 0.01f;  // dead zone of the look input's squared length
    // A look distance (a drag's pixels this frame) turns by itself, at any frame rate, as far as it did when
    // the look was tuned at 60 frames a second: it is scaled by that frame's time instead of this one's.
    static constexpr float kLookReferenceStep = 1.0f / 60.0f;
    static constexpr float kTapReach = 1.5f;  // longest tap ray, units
    static constexpr float kTapTime = 1.0f;   // a release this long after the press is no tap, seconds

    static const engine::FieldTable& Fields();

    void JumpAndGravity();
    void GroundedCheck();
    void Move();
    void CameraRotation();
    // The tap-to-act check: a press and release of the primary pointer on the same action object.
    void CheckForAction();
    static float ClampAngle(float lfAngle, float lfMin, float lfMax);

protected:
    void OnCreate() override { Instance = this; }
    void OnDestroy() override {
        if (Instance == this) Instance = nullptr;
    }
    void OnStart() override;
    void OnUpdate() override;
    void OnLateUpdate() override { CameraRotation(); }

private:
    // Sets the paws' "Jump" trigger unless it already fired or the paws are already moving into the jump.
    void PawsJump();
    // Whether layer 0's current state's first clip is named "Jump" (a layer with no clip is not).
    bool PawsPlayJump() const;
    // The action object a tap ray through `screenPoint` meets within reach, or null.
    ActionObject* TapRay(engine::Vec2 screenPoint);
};

}  // namespace game
