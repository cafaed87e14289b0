// SPDX-License-Identifier: MIT
#include "game/objects/Hamster.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "engine/core/Time.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Instance.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "game/objects/MischiefDone.h"
#include "game/player/CatPlayer.h"

namespace game {

namespace {
// Walks a rigid body round a circuit of points, lets a kick interrupt the walk and makes a
// separate model follow. Walk is a coroutine that sets the body's velocity frame by frame;
// ActWithObject stops it, and OnUpdate starts a new one through MoveToTarget once the body is slow
// again. `currentTargetIndex` lives outside the coroutine, so the new walk heads for the same
// point. OnLateUpdate samples the velocity for the animation and the model's heading.
constexpr float kTiny = 1e-5f;  // distances and speeds at or below this have no direction
constexpr float kFollowRate =
    10.0f;  // the model's follow speed (units per second) and turn rate (per second)

// Gives zero for a tiny vector instead of dividing by almost nothing, so no huge or undefined
// velocity or impulse reaches the body.
engine::Vec3 DirectionOrZero(engine::Vec3 v) {
    const float length = glm::length(v);
    return length <= kTiny ? engine::Vec3{0.0f} : v / length;
}

// Normalised linear interpolation the short way round.
engine::Quat Nlerp(engine::Quat from, engine::Quat to, float t) {
    // A quaternion and its negative are the same rotation; without the flip the blend could take
    // the long way or nearly cancel out before it is normalised.
    if (glm::dot(from, to) < 0.0f) to = -to;
    return glm::normalize(from * (1.0f - t) + to * t);
}
}  // namespace

const engine::FieldTable& Hamster::Fields() {
    static const engine::FieldTable table = engine::FieldTable::Of<Hamster>()
                                                .Inherit(ActionObject::Fields())
                                                .Config("force", &Hamster::force)
                                                .Unit("N s")
                                                .AtLeast(0.0)
                                                .Config("hamsterAnimator", &Hamster::hamsterAnimator)
                                                .Config("hamster", &Hamster::hamster)
                                                .Config("hamsterPivot", &Hamster::hamsterPivot)
                                                .Config("targets", &Hamster::targets)
                                                .Config("moveSpeed", &Hamster::moveSpeed)
                                                .Unit("units/s")
                                                .AtLeast(0.0)
                                                .Config("waitTime", &Hamster::waitTime)
                                                .Unit("s")
                                                .AtLeast(0.0)
                                                .Config("targetReachDistance", &Hamster::targetReachDistance)
                                                .Unit("units")
                                                .AtLeast(0.0)
                                                .Config("stopThreshold", &Hamster::stopThreshold)
                                                .Unit("units/s")
                                                .AtLeast(0.0)
                                                .State("rb", &Hamster::rb)
                                                .State("currentTargetIndex", &Hamster::currentTargetIndex)
                                                .State("isMoving", &Hamster::isMoving)
                                                .State("wasKicked", &Hamster::wasKicked)
                                                .State("velocity", &Hamster::velocity)
                                                .Unit("units/s")
                                                .Operation("MoveToTarget", &Hamster::MoveToTarget)
                                                .Build();
    return table;
}

std::int64_t Hamster::PhysicsSteps() const {
    return engine::Physics::World(GetScene()).StepCount();
}

void Hamster::OnStart() {
    rb = GetComponent<engine::RigidBody>();
    rb.SetFieldName("rb");
    // Comes after `rb` is set, since Walk drives the body through it.
    MoveToTarget();
}

void Hamster::MoveToTarget() {
    // At most one walk runs per hamster.
    StopAllTasks();
    StartTask(Walk());
}

engine::Task Hamster::Walk() {
    while (isMoving && !wasKicked) {
        // Ending here also keeps the modulo below from dividing by zero.
        if (targets.empty()) co_return;
        const engine::Vec3 target =
            targets[static_cast<std::size_t>(currentTargetIndex)]->GetTransform().Position();
        const engine::Vec3 toTarget = target - GetTransform().Position();
        rb->SetVelocity(DirectionOrZero(toTarget) * moveSpeed);
        if (glm::length(toTarget) <= targetReachDistance) {
            rb->SetVelocity(engine::Vec3{0.0f});
            // Off for the length of the rest. A kick during the wait stops the task before the
            // index moves on, so the hamster later returns to the point it was resting at.
            isMoving = false;
            co_await engine::WaitSeconds{waitTime};
            // With three points the index runs 0, 1, 2 and back to 0.
            currentTargetIndex = (currentTargetIndex + 1) % static_cast<int>(targets.size());
            isMoving = true;
        }
        co_await engine::NextFrame{};
    }
}

void Hamster::ActWithObject() {
    const engine::Vec3 away = GetTransform().Position() - engine::The<CatPlayer>().GetTransform().Position();
    rb->AddImpulse(DirectionOrZero(away) * force);
    isMoving = false;
    wasKicked = true;
    // Clears the walking speed so that it does not add to the flight. The impulse above is not
    // lost, as it lands at the next physics step.
    rb->SetVelocity(engine::Vec3{0.0f});
    // A walk left running would replace the flight with walking speed.
    StopAllTasks();
    _kickStep = PhysicsSteps();
    mischief::Done(GetScene(), MischiefKind::Hamster);
}

void Hamster::OnUpdate() {
    // Frames can pass without a physics step. After a kick at step 100 the speed is ignored while
    // the count is still 100 and tested from 101 on.
    if (!wasKicked || PhysicsSteps() <= _kickStep) return;
    if (glm::length(rb->Velocity()) >= stopThreshold) return;
    // Both flags must be reset before MoveToTarget, or the new walk would end at its loop
    // condition.
    isMoving = true;
    wasKicked = false;
    MoveToTarget();
}

void Hamster::OnLateUpdate() {
    velocity = rb->Velocity();
    hamsterAnimator->SetFloat("Speed", glm::length(velocity));

    const float dt = engine::Time::DeltaTime();
    engine::Transform& model = hamster->GetTransform();
    // The step is limited: a 0.02 s frame moves the model by at most 0.2 units, so it trails a
    // body faster than 10 units a second and catches up later.
    model.SetPosition(
        engine::MoveTowards(model.Position(), hamsterPivot->GetTransform().Position(), kFollowRate * dt));

    // Vertical speed is left out so that the model stays upright during a flight.
    const engine::Vec3 flat{velocity.x, 0.0f, velocity.z};
    const engine::Vec3 heading = DirectionOrZero(flat);
    // Without level movement there is no heading, and the model turns back to the identity
    // rotation rather than keeping its last one.
    const engine::Quat goal =
        heading == engine::Vec3{0.0f} ? engine::kIdentity : engine::LookRotation(heading, engine::kUp);
    // Capped so that a long frame cannot overshoot: 0.02 s covers a fifth of the blend, and 0.1 s
    // or more all of it.
    const float fraction = std::min(1.0f, kFollowRate * dt);
    model.SetRotation(Nlerp(model.Rotation(), goal, fraction));
}

}  // namespace game
