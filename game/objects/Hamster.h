// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/flow/Task.h"
#include "engine/physics/RigidBody.h"
#include "game/objects/ActionObject.h"

namespace game {

// The hamster, walking its circuit of points on its own: to each point in turn, a rest there, on to the next,
// round and round. Acting kicks it away from the cat; once it has come to rest after the flight it walks on
// to the point it was heading for. The physical hamster is the rigid body on this node; the visible model
// follows its pivot and turns along the walk after every frame. It is always on offer.
class Hamster final : public ActionObject {
public:
    float force = 0.0f;                              // the kick's impulse
    engine::Ref<engine::Animator> hamsterAnimator;   // the visible hamster's animation (float "Speed")
    engine::Ref<engine::Node> hamster;               // the visible model
    engine::Ref<engine::Node> hamsterPivot;          // what the model follows
    std::vector<engine::Ref<engine::Node>> targets;  // the circuit, in order
    float moveSpeed = 5.0f;                          // walking speed
    float waitTime = 2.0f;                           // rest at each point
    float targetReachDistance = 0.5f;                // a point is reached within this
    float stopThreshold = 0.1f;                      // after a kick, walking resumes below this speed
    engine::Ref<engine::RigidBody> rb;               // the physical hamster, from its own node
    int currentTargetIndex = 0;                      // the point being walked to
    bool isMoving = true;                            // walking (not resting, not kicked)
    bool wasKicked = false;                          // kicked and not yet at rest
    engine::Vec3 velocity{0.0f};                     // the body's velocity, sampled after each frame

    void ActWithObject() override;
    // Starts the walk along the circuit from the current point.
    void MoveToTarget();

    static const engine::FieldTable& Fields();

protected:
    void OnStart() override;
    void OnUpdate() override;
    void OnLateUpdate() override;

private:
    engine::Task Walk();
    // Physics steps run so far in this scene's world.
    std::int64_t PhysicsSteps() const;

    // The physics step count at the last kick: the kick's impulse lands at the step after it, and until then
    // the cleared velocity says nothing about whether the flight is over.
    std::int64_t _kickStep = -1;
};

}  // namespace game
