// SPDX-License-Identifier: MIT
#include <algorithm>

#include "engine/core/Log.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/detail/WorldState.h"
#include "engine/scene/Node.h"

namespace engine {

namespace {

constexpr float kDegrees = 0.017453292519943295f;  // radians in a degree

// Bullet's solver misbehaves at the ends of its angle ranges: keep limits inside them.
float LimitRadians(float degrees, float low, float high) {
    // A limit of 180 degrees with the range -175 to 175 becomes 175, or about 3.054 radians.
    return std::clamp(degrees, low, high) * kDegrees;
}

}  // namespace

// This only registers the joint; the constraint is made by UpdateJoints once both bodies are
// ready. The list holds raw pointers, so a joint must be removed before it is destroyed.
void PhysicsWorld::Add(Joint& joint) {
    joint._world = this;
    _state->joints.push_back(&joint);
}

void PhysicsWorld::Remove(Joint& joint) {
    UnbuildJoint(joint);
    std::erase(_state->joints, &joint);
    joint._world = nullptr;
}

void PhysicsWorld::UnbuildJoint(Joint& joint) {
    if (!joint._constraint) return;
    // Bullet keeps a raw pointer to the constraint, so it must leave the world before the reset
    // destroys it. The captured rest is left alone, so a rebuilt joint measures from the same
    // angle 0.
    _state->world.removeConstraint(joint._constraint.get());
    joint._constraint.reset();
    joint._builtBody = nullptr;
    joint._builtConnected = nullptr;
}

// A constraint refers directly to both Bullet bodies, so it has to go before either of them does.
// The joints stay in the list, which keeps this loop valid and lets UpdateJoints build them again
// later.
void PhysicsWorld::DetachJoints(const RigidBody& body) {
    for (Joint* joint : _state->joints) {
        if (joint->_builtBody == &body || joint->_builtConnected == &body) UnbuildJoint(*joint);
    }
}

void PhysicsWorld::UpdateJoints() {
    for (Joint* joint : _state->joints) {
        // A joint that could not be built is tried again on each call, so it needs no notice when
        // its bodies become ready. The constraint may still be null afterwards, hence the check
        // below.
        if (!joint->_constraint) BuildJoint(*joint);
        if (btTypedConstraint* constraint = joint->_constraint.get()) {
            // Two kinematic bodies follow their nodes; the solver has nothing to do for them.
            constraint->setEnabled(!(joint->_builtBody->isKinematic && joint->_builtConnected->isKinematic));
        }
    }
}

void PhysicsWorld::BuildJoint(Joint& joint) {
    RigidBody* own = joint.GetNode().GetComponent<RigidBody>();
    RigidBody* other = joint.connectedBody.Get();
    if (!own || !other || own == other) {
        // As the build is retried, the flag keeps a lasting problem from filling the log.
        if (!joint._reported) {
            joint._reported = true;
            const char* problem = !own     ? "has no RigidBody on its node"
                                  : !other ? "has no connected body (none was set, or it is gone)"
                                           : "is connected to its own body";
            Log::Warning("physics: Joint on " + joint.GetNode().Path() + " " + problem +
                         "; it joins nothing");
        }
        return;
    }
    // Either body may be disabled or not built yet; the joint waits for both.
    if (own->_world != this || !own->_object || other->_world != this || !other->_object) return;
    // Reached without a rest when no connected body was set as the joint was enabled; the poses at
    // this first build then become the rest.
    if (!joint._restCaptured) joint.CaptureRest();

    auto* a = btRigidBody::upcast(own->_object->object.get());
    auto* b = btRigidBody::upcast(other->_object->object.get());
    const Transform& ta = joint.GetTransform();
    const Transform& tb = other->GetTransform();
    // Both pivots are first worked out in world space from the nodes. At rest they coincide; when
    // a joint is rebuilt in another pose, their difference is its current angle and stretch, which
    // the limits then apply to.
    const btTransform pivotA =
        detail::ToBt(ta.TransformPoint(joint.anchor), ta.Rotation() * joint.LocalFrame());
    const btTransform pivotB =
        detail::ToBt(tb.TransformPoint(joint.connectedAnchor), tb.Rotation() * joint._connectedFrame);
    // Bullet wants each frame relative to its own body: an unturned body at x = 2 with the pivot
    // at x = 3 gets an offset of 1.
    const btTransform frameA = own->_object->NodeToWorld().inverse() * pivotA;
    const btTransform frameB = other->_object->NodeToWorld().inverse() * pivotB;

    if (joint.kind == Joint::Kind::Hinge) {
        auto hinge = std::make_unique<btHingeConstraint>(*a, *b, frameA, frameB);
        const float low = LimitRadians(joint.lowLimit, -175.0f, 175.0f);
        const float high = LimitRadians(joint.highLimit, -175.0f, 175.0f);
        // Bullet takes a low limit above the high one as no limit at all, so the two are put in
        // order: 90 and -90 still give -90 to 90.
        hinge->setLimit(std::min(low, high), std::max(low, high));
        joint._constraint = std::move(hinge);
    } else {
        auto cone = std::make_unique<btConeTwistConstraint>(*a, *b, frameA, frameB);
        // Each span applies equally to both sides of rest, so the lowest is 0 and a negative
        // setting locks that motion rather than turning it round.
        cone->setLimit(LimitRadians(joint.swingLimit1, 0.0f, 175.0f),
                       LimitRadians(joint.swingLimit2, 0.0f, 175.0f),
                       LimitRadians(joint.twistLimit, 0.0f, 175.0f));
        joint._constraint = std::move(cone);
    }
    // The second argument disables collision between the two bodies, so the setting is negated.
    _state->world.addConstraint(joint._constraint.get(), !joint.enableCollision);
    // The bodies actually used are recorded because connectedBody is public and may change later;
    // DetachJoints and UpdateJoints must go by what the constraint holds.
    joint._builtBody = own;
    joint._builtConnected = other;
    // A sleeping body is left out of the solving, so both are woken for the new joint to take
    // hold.
    a->activate(true);
    b->activate(true);
}

}  // namespace engine
