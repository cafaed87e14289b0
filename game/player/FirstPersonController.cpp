// SPDX-License-Identifier: MIT
#include "game/player/FirstPersonController.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Instance.h"
#include "engine/scene/Transform.h"
#include "game/player/CatPlayer.h"
#include "game/shell/Vibration.h"

namespace game {

// Turns the input record into motion of the body, its paws' animation and the tilt of its camera
// target. JumpAndGravity works from the Grounded flag that the previous frame's probe left,
// GroundedCheck then renews the flag, and Move spends `_verticalVelocity` together with the
// horizontal speed in one call to the mover. OnStart has to find the mover and the input record
// first, because the update methods dereference both. In a box OnUpdate returns at once, while
// CameraRotation is called separately from OnLateUpdate.
const engine::FieldTable& FirstPersonController::Fields() {
    using FPC = FirstPersonController;
    static const engine::FieldTable table =
        engine::FieldTable::Of<FPC>()
            .Config("MoveSpeed", &FPC::MoveSpeed)
            .Unit("units/s")
            .AtLeast(0.0)
            .Config("SprintSpeed", &FPC::SprintSpeed)
            .Unit("units/s")
            .AtLeast(0.0)
            .Config("RotationSpeed", &FPC::RotationSpeed)
            .Config("SpeedChangeRate", &FPC::SpeedChangeRate)
            .Unit("1/s")
            .AtLeast(0.0)
            .Config("JumpHeight", &FPC::JumpHeight)
            .Unit("units")
            .AtLeast(0.0)
            .Config("Gravity", &FPC::Gravity)
            .Unit("units/s^2")
            .Config("JumpTimeout", &FPC::JumpTimeout)
            .Unit("s")
            .AtLeast(0.0)
            .Config("GroundedOffset", &FPC::GroundedOffset)
            .Unit("units")
            .Config("GroundedRadius", &FPC::GroundedRadius)
            .Unit("units")
            .AtLeast(0.0)
            .Property<int>(
                "GroundLayers", [](const FPC& c) { return static_cast<int>(c.GroundLayers); },
                [](FPC& c, const int& mask) { c.GroundLayers = static_cast<engine::LayerMask>(mask); })
            .Config("CameraTarget", &FPC::CameraTarget)
            .Config("TopClamp", &FPC::TopClamp)
            .Unit("degrees")
            .Range(-90.0, 90.0)
            .Config("BottomClamp", &FPC::BottomClamp)
            .Unit("degrees")
            .Range(-90.0, 90.0)
            .Config("pawsAnimator", &FPC::pawsAnimator)
            .State("Grounded", &FPC::Grounded)
            .State("_cameraTargetPitch", &FPC::_cameraTargetPitch)
            .State("_speed", &FPC::_speed)
            .State("_rotationVelocity", &FPC::_rotationVelocity)
            .State("_verticalVelocity", &FPC::_verticalVelocity)
            .State("_terminalVelocity", &FPC::_terminalVelocity)
            .State("_jumpTimeoutDelta", &FPC::_jumpTimeoutDelta)
            .State("_controller", &FPC::_controller)
            .State("_input", &FPC::_input)
            .State("jumpTrigger", &FPC::jumpTrigger)
            .Property<engine::Ref<engine::Node>>(
                "hit", [](const FPC& c) { return c.hit.node; }, nullptr)
            .State("raycastedObj", &FPC::raycastedObj)
            .State("tapTime", &FPC::tapTime)
            .Build();
    return table;
}

void FirstPersonController::OnStart() {
    _controller = GetComponent<engine::CharacterMover>();
    _input = GetComponent<TovrinInputs>();
    _controller.SetFieldName("_controller");
    _input.SetFieldName("_input");
    // The timer starts full, so the first jump also waits for JumpTimeout on the ground.
    _jumpTimeoutDelta = JumpTimeout;
}

void FirstPersonController::OnUpdate() {
    if (engine::The<CatPlayer>().InBox()) return;
    JumpAndGravity();
    GroundedCheck();
    Move();
    CheckForAction();
}

void FirstPersonController::JumpAndGravity() {
    const float deltaTime = engine::Time::DeltaTime();
    if (Grounded) {
        // On the ground gravity would pile up frame after frame; a small fixed downward speed
        // replaces it and keeps the body pressed to the floor. An upward speed is left alone, or a
        // jump would be lost while the probe still reports ground.
        if (_verticalVelocity < 0.0f) _verticalVelocity = -2.0f;
        if (_input->jump && _jumpTimeoutDelta <= 0.0f) {
            // The launch speed that just reaches JumpHeight is the root of 2gh: 1.2 and -15 give
            // sqrt(36) = 6 units per second. Gravity must not be positive, or the root is taken of
            // a negative number.
            _verticalVelocity = std::sqrt(JumpHeight * -2.0f * Gravity);
            // The jump is asked again in each frame until the cat leaves the floor: one tick for it.
            if (!jumpTrigger) Vibrate(Buzz::Tick);
            PawsJump();
        }
        if (_jumpTimeoutDelta >= 0.0f) _jumpTimeoutDelta -= deltaTime;
    } else {
        // Refilled in every airborne frame, so the whole timeout counts from the landing. Dropping
        // the jump request as well keeps a press made in the air from firing on touchdown.
        _jumpTimeoutDelta = JumpTimeout;
        _input->jump = false;
        jumpTrigger = false;
    }
    // 53 is positive and falls are negative: a fall is never capped.
    if (_verticalVelocity < _terminalVelocity) _verticalVelocity += Gravity * deltaTime;
}

bool FirstPersonController::PawsPlayJump() const {
    const engine::AnimationClip* clip = pawsAnimator->GetCurrentClip(0);
    return clip && clip->name == "Jump";
}

void FirstPersonController::PawsJump() {
    if (jumpTrigger) return;
    if (PawsPlayJump() && pawsAnimator->IsInTransition(0) && pawsAnimator->GetNextStateInfo(0).IsName("Jump"))
        return;
    pawsAnimator->SetTrigger("Jump");
    jumpTrigger = true;
}

void FirstPersonController::GroundedCheck() {
    const engine::Vec3 position = GetTransform().Position();
    // Subtracting a negative offset raises the centre: -0.14 puts it 0.14 above the body's
    // position, and a radius of 0.5 then reaches 0.36 below it.
    const engine::Vec3 center{position.x, position.y - GroundedOffset, position.z};
    Grounded = engine::Physics::CheckSphere(GetScene(), center, GroundedRadius, GroundLayers,
                                            engine::QueryTriggers::Ignore);
}

void FirstPersonController::Move() {
    const engine::Vec2 move = _input->move;
    const bool moving = glm::dot(move, move) >= 1e-10f;
    float targetSpeed = _input->sprint ? SprintSpeed : MoveSpeed;
    if (!moving) targetSpeed = 0.0f;

    // "Run" follows last frame's speed, and only while the paws are neither fading nor jumping.
    if (!pawsAnimator->IsInTransition(0) && !PawsPlayJump()) pawsAnimator->SetBool("Run", _speed > 1.0f);

    engine::Vec3 velocity = _controller->Velocity();
    // Falling or rising must not count as running speed.
    velocity.y = 0.0f;
    const float currentHorizontalSpeed = glm::length(velocity);
    const float inputMagnitude = _input->analogMovement ? glm::length(move) : 1.0f;
    constexpr float kSpeedOffset = 0.1f;
    if (currentHorizontalSpeed < targetSpeed - kSpeedOffset ||
        currentHorizontalSpeed > targetSpeed + kSpeedOffset) {
        // The clamp makes a long frame land on the goal instead of overshooting it. At the default
        // rate of 10, a frame of 1/60 s closes a sixth of the gap: from rest toward 4 the speed
        // becomes about 0.667.
        const float t = std::clamp(engine::Time::DeltaTime() * SpeedChangeRate, 0.0f, 1.0f);
        _speed = currentHorizontalSpeed + (targetSpeed * inputMagnitude - currentHorizontalSpeed) * t;
        // Three decimals, ties to even (the default rounding mode).
        _speed = std::nearbyint(_speed * 1000.0f) / 1000.0f;
    } else {
        // Within 0.1 of the target the speed snaps to it, which ends an approach that would
        // otherwise only creep closer.
        _speed = targetSpeed;
    }

    engine::Vec3 direction{0.0f};
    if (moving) direction = GetTransform().Right() * move.x + GetTransform().Forward() * move.y;
    const float length = glm::length(direction);
    // Unit length keeps a diagonal from being faster than a straight walk. Without input the
    // vector stays zero, so the body gets no horizontal push whatever `_speed` still holds.
    const engine::Vec3 unit = length > 1e-5f ? direction / length : engine::Vec3{0.0f};
    const float deltaTime = engine::Time::DeltaTime();
    _controller->Move(unit * (_speed * deltaTime) + engine::Vec3{0.0f, _verticalVelocity * deltaTime, 0.0f});
}

void FirstPersonController::CameraRotation() {
    const engine::Vec2 look = _input->look;
    // The comparison is between squares: a look shorter than 0.1 turns nothing.
    if (glm::dot(look, look) < _threshold) return;
    // A rate turns per second; a distance is already this frame's movement and must not grow with a longer
    // frame, or the same drag would turn twice as far at 30 frames a second as at 60.
    const float step =
        _input->lookKind == TovrinInputs::LookKind::Distance ? kLookReferenceStep : engine::Time::DeltaTime();
    // A drag of 30 at RotationSpeed 1 gives 30 / 60 = 0.5 degrees, whatever the frame time.
    _cameraTargetPitch += look.y * RotationSpeed * step;
    _rotationVelocity = look.x * RotationSpeed * step;
    // Clamping the stored pitch itself, not just the applied one, lets a look back from the limit
    // take effect at once.
    _cameraTargetPitch = ClampAngle(_cameraTargetPitch, BottomClamp, TopClamp);
    // Pitch is set outright on the camera target while yaw is added to the body. The body is thus
    // never tilted here, and the directions Move takes from it do not follow the view up or down.
    CameraTarget->GetTransform().SetLocalRotation(engine::EulerDegrees(_cameraTargetPitch, 0.0f, 0.0f));
    GetTransform().Rotate(engine::Vec3{0.0f, _rotationVelocity, 0.0f});
}

float FirstPersonController::ClampAngle(float lfAngle, float lfMin, float lfMax) {
    // One full turn at most is taken off: 370 becomes 10 before the clamp. The limits must be in
    // order, lfMin not above lfMax, as std::clamp requires.
    if (lfAngle < -360.0f) lfAngle += 360.0f;
    if (lfAngle > 360.0f) lfAngle -= 360.0f;
    return std::clamp(lfAngle, lfMin, lfMax);
}

}  // namespace game
