// SPDX-License-Identifier: MIT
#include "engine/physics/RigidBody.h"

#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/detail/WorldState.h"
#include "engine/scene/FieldTable.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace {
// Carries the component's fields, queued pushes and node moves over to a Bullet rigid body.
// Enabling hands the component to its scene's world; after that the methods reach the Bullet body
// through _object, and the public ones fall back to zero, the node's position or no action while
// there is none. Forces and torques only add to pending sums. BeforeStep applies changed settings
// first, then a moved node's pose, then the sums, which it clears. BeforeStep uses _object and
// _world unchecked, so both must be set before it runs.
btRigidBody* BulletBody(const std::unique_ptr<detail::PhysicsObject>& object) {
    return object ? btRigidBody::upcast(object->object.get()) : nullptr;
}
}  // namespace

RigidBody::RigidBody() = default;
RigidBody::~RigidBody() = default;

const FieldTable& RigidBody::Fields() {
    static const FieldTable table =
        FieldTable::Of<RigidBody>()
            .Config("mass", &RigidBody::mass)
            .Unit("kg")
            .AtLeast(0.0)
            .Config("drag", &RigidBody::drag)
            .Range(0.0, 1.0)
            .Config("angularDrag", &RigidBody::angularDrag)
            .Range(0.0, 1.0)
            .Config("isKinematic", &RigidBody::isKinematic)
            .Config("useGravity", &RigidBody::useGravity)
            .Config("continuousCollision", &RigidBody::continuousCollision)
            .Config("freezePositionX", &RigidBody::freezePositionX)
            .Config("freezePositionY", &RigidBody::freezePositionY)
            .Config("freezePositionZ", &RigidBody::freezePositionZ)
            .Config("freezeRotationX", &RigidBody::freezeRotationX)
            .Config("freezeRotationY", &RigidBody::freezeRotationY)
            .Config("freezeRotationZ", &RigidBody::freezeRotationZ)
            .Config("canSleep", &RigidBody::canSleep)
            .Property<Vec3>(
                "velocity", [](const RigidBody& b) { return b.Velocity(); }, nullptr)
            .Unit("units/s")
            .Property<Vec3>(
                "angularVelocity", [](const RigidBody& b) { return b.AngularVelocity(); }, nullptr)
            .Unit("rad/s")
            .Property<bool>(
                "sleeping", [](const RigidBody& b) { return b.IsSleeping(); }, nullptr)
            .Property<bool>(
                "outOfWorld", [](const RigidBody& b) { return b.IsOutOfWorld(); }, nullptr)
            .Build();
    return table;
}

void RigidBody::OnEnable() {
    // Bullet takes a mass of 0 to mean an immovable body, so a simulated body needs a positive
    // one. The field itself is overwritten, so later reads of mass see 1 too.
    if (mass <= 0.0f) {
        Log::Warning("physics: RigidBody on " + GetNode().Path() + ": mass must be above 0, found " +
                     std::to_string(mass) + "; using 1");
        mass = 1.0f;
    }
    Physics::World(GetScene()).Add(*this);
}

void RigidBody::OnDisable() {
    if (_world) _world->Remove(*this);
}

Vec3 RigidBody::Velocity() const {
    if (_world) _world->Refresh();
    const btRigidBody* rb = BulletBody(_object);
    return rb ? detail::FromBt(rb->getLinearVelocity()) : Vec3{0.0f};
}

void RigidBody::SetVelocity(Vec3 velocity) {
    if (_world) _world->Refresh();
    // While the body is held below the kill floor the new velocity is dropped, not kept for later.
    if (btRigidBody* rb = BulletBody(_object); rb && !_outOfWorld) {
        rb->setLinearVelocity(detail::ToBt(velocity));
        // Bullet does not move a sleeping body, so without waking it the new velocity would have
        // no effect.
        rb->activate(true);
    }
}

Vec3 RigidBody::AngularVelocity() const {
    if (_world) _world->Refresh();
    const btRigidBody* rb = BulletBody(_object);
    return rb ? detail::FromBt(rb->getAngularVelocity()) : Vec3{0.0f};
}

void RigidBody::SetAngularVelocity(Vec3 angularVelocity) {
    if (_world) _world->Refresh();
    if (btRigidBody* rb = BulletBody(_object); rb && !_outOfWorld) {
        rb->setAngularVelocity(detail::ToBt(angularVelocity));
        rb->activate(true);
    }
}

void RigidBody::AddForce(Vec3 force, ForceMode mode) {
    switch (mode) {
        case ForceMode::Force:
            _pendingForce += force;
            break;
        case ForceMode::Acceleration:
            // Force is mass times acceleration: 3 units/s² on a 2 kg body queues 6 N. The mass is
            // the one at the time of the call; a later change does not rescale what is queued.
            _pendingForce += force * mass;
            break;
        case ForceMode::Impulse:
            _pendingImpulse += force;
            break;
        case ForceMode::VelocityChange:
            // Kept apart from the impulses because it is added to the velocity directly, with no
            // division by mass.
            _pendingVelocityChange += force;
            break;
    }
    _hasPending = true;
}

void RigidBody::AddForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode) {
    // An off-centre push is the same push through the centre plus a torque of arm × force. A force
    // of (0, 10, 0) applied 1 unit along x from the centre adds a torque of (0, 0, 10). This call
    // also sets _hasPending, which covers the torque queued below.
    AddForce(force, mode);
    const Vec3 arm = worldPoint - WorldCenterOfMass();
    // AddForce scales only its own sum, so the mass-free modes need the mass here as well to give
    // a torque from a real force or impulse.
    const Vec3 scaled =
        mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange ? force * mass : force;
    if (mode == ForceMode::Force || mode == ForceMode::Acceleration) {
        _pendingTorque += glm::cross(arm, scaled);
    } else {
        _pendingTorqueImpulse += glm::cross(arm, scaled);
    }
}

void RigidBody::AddTorque(Vec3 torque, ForceMode mode) {
    if (mode == ForceMode::Force || mode == ForceMode::Acceleration) {
        _pendingTorque += torque;
    } else {
        _pendingTorqueImpulse += torque;
    }
    _hasPending = true;
}

void RigidBody::SetKinematic(bool kinematic) {
    isKinematic = kinematic;
    // Applied at once, so the switch holds before the next step; a direct write to isKinematic
    // waits for BeforeStep.
    ApplySettings(false);
}

bool RigidBody::IsSleeping() const {
    const btRigidBody* rb = BulletBody(_object);
    return rb && !isKinematic && rb->getActivationState() == ISLAND_SLEEPING;
}

void RigidBody::Sleep() {
    if (btRigidBody* rb = BulletBody(_object); rb && !isKinematic) {
        // Speed left on the body would carry on when it wakes.
        rb->setLinearVelocity(btVector3(0, 0, 0));
        rb->setAngularVelocity(btVector3(0, 0, 0));
        // Bullet ignores this call on a body whose deactivation is disabled, so with canSleep off
        // the body stops but stays simulated.
        rb->setActivationState(ISLAND_SLEEPING);
    }
}

void RigidBody::HoldOutOfWorld() {
    btRigidBody* rb = BulletBody(_object);
    if (!rb) return;
    rb->setLinearVelocity(btVector3(0, 0, 0));
    rb->setAngularVelocity(btVector3(0, 0, 0));
    // The forced variant is needed: the plain setter is ignored when canSleep is off. In this
    // state Bullet's activate() has no effect either, so a touch or WakeUp cannot free the body.
    rb->forceActivationState(DISABLE_SIMULATION);
    _outOfWorld = true;
    // Release leaves this flag set, so a body that is put back and falls again is held again
    // without a second report.
    if (!_fallReported) {
        _fallReported = true;
        PhysicsWorld::ReportFall(GetNode(), GetTransform().Position().y);
    }
}

void RigidBody::Release() {
    btRigidBody* rb = BulletBody(_object);
    if (!rb || !_outOfWorld) return;
    _outOfWorld = false;
    // Put back by code, it starts again from rest.
    rb->setLinearVelocity(btVector3(0, 0, 0));
    rb->setAngularVelocity(btVector3(0, 0, 0));
    // Must be forced, since Bullet's plain setter and activate() cannot leave DISABLE_SIMULATION.
    // The timer reset below gives the body a full rest period before it may sleep.
    rb->forceActivationState(isKinematic || !canSleep ? DISABLE_DEACTIVATION : ACTIVE_TAG);
    rb->setDeactivationTime(0.0f);
}

void RigidBody::WakeUp() {
    if (btRigidBody* rb = BulletBody(_object)) rb->activate(true);
}

Vec3 RigidBody::WorldCenterOfMass() const {
    if (const btRigidBody* rb = BulletBody(_object)) return detail::FromBt(rb->getCenterOfMassPosition());
    return GetTransform().Position();
}

// Packs the switches into one integer so that ApplySettings can spot a change with a single
// comparison. Bit i stands for entry i: the default fields set useGravity (bit 0) and canSleep
// (bit 9), giving 1 + 512 = 513. The loop bound must match the number of entries. No result equals
// the initial _appliedFlags of -1, so the first call to ApplySettings always goes through.
int RigidBody::SettingFlags() const {
    const bool bits[] = {
        useGravity,      continuousCollision, freezePositionX, freezePositionY, freezePositionZ,
        freezeRotationX, freezeRotationY,     freezeRotationZ, isKinematic,     canSleep};
    int flags = 0;
    for (int i = 0; i < 10; ++i) flags |= bits[i] ? 1 << i : 0;
    return flags;
}

void RigidBody::ApplySettings(bool force) {
    btRigidBody* rb = BulletBody(_object);
    if (!rb) return;
    const int flags = SettingFlags();
    // Only a kinematic switch or a forced call takes the body out of the world and adds it again;
    // other changes are made in place.
    const bool switched = force || isKinematic != _appliedKinematic;
    if (!switched && flags == _appliedFlags && mass == _appliedMass && drag == _appliedDrag &&
        angularDrag == _appliedAngularDrag) {
        return;
    }
    detail::WorldState& state = _world->State();
    // Bullet files a body under its collision group and mask when it is added, so a change of
    // group means removing it first. A body not yet in the world skips this.
    if (switched && _object->inWorld) {
        state.world.removeRigidBody(rb);
        _object->inWorld = false;
    }

    btCollisionShape* shape = rb->getCollisionShape();
    btVector3 inertia(0, 0, 0);
    if (!isKinematic && shape->getShapeType() != EMPTY_SHAPE_PROXYTYPE &&
        !(shape->isCompound() && static_cast<btCompoundShape*>(shape)->getNumChildShapes() == 0)) {
        shape->calculateLocalInertia(mass, inertia);
    } else if (!isKinematic) {
        inertia = btVector3(mass, mass, mass) * 0.1f;
    }
    // Mass 0 gives a kinematic body infinite inertia in Bullet: contacts push others away but
    // never move it.
    rb->setMassProps(isKinematic ? 0.0f : mass, inertia);
    rb->setDamping(drag, angularDrag);
    // Bullet multiplies the effect of forces and impulses by these factors per axis, so 0 locks an
    // axis and 1 leaves it free.
    rb->setLinearFactor(btVector3(freezePositionX ? 0.0f : 1.0f, freezePositionY ? 0.0f : 1.0f,
                                  freezePositionZ ? 0.0f : 1.0f));
    rb->setAngularFactor(btVector3(freezeRotationX ? 0.0f : 1.0f, freezeRotationY ? 0.0f : 1.0f,
                                   freezeRotationZ ? 0.0f : 1.0f));
    if (continuousCollision) {
        // Sweep a sphere a little inside the shape whenever the body moves more than that in a step.
        btVector3 center;
        btScalar radius = 0.0f;
        shape->getBoundingSphere(center, radius);
        // With a bounding radius of 1, a step that moves the body more than 0.5 sweeps a sphere of
        // radius 0.4.
        rb->setCcdMotionThreshold(radius * 0.5f);
        rb->setCcdSweptSphereRadius(radius * 0.4f);
    } else {
        // A threshold of 0 turns Bullet's continuous collision off.
        rb->setCcdMotionThreshold(0.0f);
    }

    if (switched) {
        int collisionFlags = rb->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
        if (isKinematic) collisionFlags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        rb->setCollisionFlags(collisionFlags);
        // Whichever way it switches, it starts at rest: a kinematic body's motion is its node's, not
        // momentum.
        rb->setLinearVelocity(btVector3(0, 0, 0));
        rb->setAngularVelocity(btVector3(0, 0, 0));
        // A switch in either direction ends the hold below the kill floor, as the activation state
        // is forced anew just below.
        _outOfWorld = false;
        if (isKinematic || !canSleep) {
            rb->forceActivationState(DISABLE_DEACTIVATION);
        } else {
            rb->forceActivationState(ACTIVE_TAG);
            rb->setDeactivationTime(0.0f);
        }
        const int group = isKinematic ? detail::kGroupKinematic : detail::kGroupDynamic;
        _object->group = group;
        state.world.addRigidBody(rb, group, detail::FilterMaskOf(group));
        _object->inWorld = true;
    } else if (!isKinematic && !_outOfWorld &&
               canSleep != (rb->getActivationState() != DISABLE_DEACTIVATION)) {
        // Sleeping switched on or off for a simulated body.
        rb->forceActivationState(canSleep ? ACTIVE_TAG : DISABLE_DEACTIVATION);
        rb->setDeactivationTime(0.0f);
    }
    // The world sets gravity on bodies as they are added; a body that does not fall gets none.
    rb->setGravity(useGravity && !isKinematic ? state.world.getGravity() : btVector3(0, 0, 0));
    // setMassProps changes only the local inertia; this rebuilds the world-space tensor that
    // torques are applied with.
    rb->updateInertiaTensor();
    // A sleeping body would not notice new gravity or locks. A held body stays held, because
    // activate() cannot leave DISABLE_SIMULATION.
    rb->activate(true);
    _appliedKinematic = isKinematic;
    _appliedFlags = flags;
    _appliedMass = mass;
    _appliedDrag = drag;
    _appliedAngularDrag = angularDrag;
}

namespace {

// Faster than anything in the house moves on its own: a kinematic move beyond this in one step is a
// placement, not motion.
constexpr float kMaxKinematicSpeed = 25.0f;          // m/s
constexpr float kMaxKinematicAngularSpeed = 100.0f;  // rad/s

// Turns the speed limits into limits for one step: at a step of 0.02 s, a move beyond 0.5 m or a
// turn beyond 2 rad counts as a jump. Without a positive step there is no speed to judge, so
// nothing does.
bool KinematicJumped(const btTransform& from, const btTransform& to, float step) {
    if (step <= 0.0f) return false;
    const float distance = (to.getOrigin() - from.getOrigin()).length();
    if (distance > kMaxKinematicSpeed * step) return true;
    const btQuaternion turn = to.getRotation() * from.getRotation().inverse();
    float angle = turn.getAngle();
    // A quaternion may describe a turn the long way round; 350 degrees is really 10 the other way.
    if (angle > SIMD_PI) angle = SIMD_2_PI - angle;
    return angle > kMaxKinematicAngularSpeed * step;
}

}  // namespace

void RigidBody::BeforeStep() {
    // Comes first because the kinematic state decides how the node's move and the queued pushes
    // are treated below.
    ApplySettings(false);
    detail::PhysicsObject& object = *_object;
    btRigidBody* rb = btRigidBody::upcast(object.object.get());
    Vec3 position;
    Quat rotation;
    if (object.NodeMoved(position, rotation)) {
        // Kinematic bodies follow their node; a simulated body moved by code is put where the code put it.
        const btTransform target = object.NodeToWorld();
        if (isKinematic && KinematicJumped(rb->getWorldTransform(), target, _world->FixedStep())) {
            // Bullet sweeps a kinematic body from where it was, handing what it touches the speed of
            // the sweep. A jump no limb could make in one step (an animation switch, a snap of the
            // node) is a placement: it arrives at rest and only pushes out of what it now overlaps.
            rb->setInterpolationWorldTransform(target);
        }
        // Only the pose changes here, so a simulated body that was not held keeps its velocity
        // through the move.
        rb->setWorldTransform(target);
        if (!isKinematic) {
            rb->setInterpolationWorldTransform(rb->getWorldTransform());
            // Does nothing unless the body is held. Running before the pushes, it lets those
            // queued along with the move take effect in this step.
            Release();
            rb->activate(true);
        }
        object.syncedPosition = position;
        object.syncedRotation = rotation;
    }
    if (_hasPending && !isKinematic && !_outOfWorld) {
        // Forces are integrated over the coming step, while impulses change the velocity now. On a
        // 2 kg body an impulse of 6 adds 3 units/s, and a velocity change of 1 then makes it 4.
        rb->applyCentralForce(detail::ToBt(_pendingForce));
        rb->applyTorque(detail::ToBt(_pendingTorque));
        rb->applyCentralImpulse(detail::ToBt(_pendingImpulse));
        rb->applyTorqueImpulse(detail::ToBt(_pendingTorqueImpulse));
        rb->setLinearVelocity(rb->getLinearVelocity() + detail::ToBt(_pendingVelocityChange));
        rb->activate(true);
    }
    // Cleared even when not applied, so pushes on a kinematic or held body are lost and do not
    // burst out once it is simulated again.
    if (_hasPending) {
        _pendingForce = _pendingImpulse = _pendingTorque = _pendingTorqueImpulse = _pendingVelocityChange =
            Vec3{0.0f};
        _hasPending = false;
    }
    // Taken after the impulses and before Bullet steps, so these velocities include the impulses
    // but not the step's forces or contacts.
    object.stepLinearVelocity = rb->getLinearVelocity();
    object.stepAngularVelocity = rb->getAngularVelocity();
}

}  // namespace engine
