// SPDX-License-Identifier: MIT
#include "engine/physics/Joint.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/detail/WorldState.h"
#include "engine/scene/FieldTable.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace {

// `v` made unit, or `fallback` when it has no length.
Vec3 UnitOr(Vec3 v, Vec3 fallback) {
    // Lengths of 1e-6 or less count as none, so the division below cannot blow up on a zero or
    // nearly zero vector.
    const float length = glm::length(v);
    return length > 1e-6f ? v / length : fallback;
}

// A unit vector across `unit`, as close to `hint` as can be.
Vec3 Across(Vec3 unit, Vec3 hint) {
    // Subtracting the part of `hint` that lies along `unit` leaves only the part across it: unit
    // (1, 0, 0) with hint (1, 0, 1) gives (0, 0, 1).
    Vec3 across = hint - unit * glm::dot(unit, hint);
    // A hint parallel to `unit`, or a zero one, leaves nothing to normalize. A fixed axis stands
    // in for it, and kRight is passed over when `unit` itself leans 0.9 or more along x, since it
    // could then cancel out the same way.
    if (glm::length(across) < 1e-4f) {
        const Vec3 other = std::abs(unit.x) < 0.9f ? kRight : kUp;
        across = other - unit * glm::dot(unit, other);
    }
    return glm::normalize(across);
}

}  // namespace

Joint::Joint() = default;
Joint::~Joint() = default;

const FieldTable& Joint::Fields() {
    static const FieldTable table = FieldTable::Of<Joint>()
                                        .Enum("kind", &Joint::kind, {"ConeTwist", "Hinge"})
                                        .Config("connectedBody", &Joint::connectedBody)
                                        .Config("anchor", &Joint::anchor)
                                        .Unit("units")
                                        .Config("axis", &Joint::axis)
                                        .Config("swingAxis", &Joint::swingAxis)
                                        .Config("autoConnectedAnchor", &Joint::autoConnectedAnchor)
                                        .Config("connectedAnchor", &Joint::connectedAnchor)
                                        .Unit("units")
                                        .Config("swingLimit1", &Joint::swingLimit1)
                                        .Unit("degrees")
                                        .Range(0.0, 175.0)
                                        .Config("swingLimit2", &Joint::swingLimit2)
                                        .Unit("degrees")
                                        .Range(0.0, 175.0)
                                        .Config("twistLimit", &Joint::twistLimit)
                                        .Unit("degrees")
                                        .Range(0.0, 175.0)
                                        .Config("lowLimit", &Joint::lowLimit)
                                        .Unit("degrees")
                                        .Config("highLimit", &Joint::highLimit)
                                        .Unit("degrees")
                                        .Config("enableCollision", &Joint::enableCollision)
                                        .Property<bool>(
                                            "built", [](const Joint& j) { return j.IsBuilt(); }, nullptr)
                                        .Build();
    return table;
}

// The rest is taken only once, so disabling and enabling a joint again keeps its original angle 0
// even if the bodies have turned since. With no connected body yet, BuildJoint takes it later.
void Joint::OnEnable() {
    if (!_restCaptured && connectedBody) CaptureRest();
    Physics::World(GetScene()).Add(*this);
}

// Remove also takes down the built constraint and clears _world, which is how ConnectTo knows
// whether there may be something to unbuild.
void Joint::OnDisable() {
    if (_world) _world->Remove(*this);
}

// Both layouts order their cross product so that the three columns stay right-handed, as a matrix
// turned into a quaternion must be. With the default axis (1, 0, 0) and swingAxis (0, 0, 1), a
// cone-twist gets the identity, while a hinge gets x = (0, 0, 1), y = (0, -1, 0), z = (1, 0, 0).
Quat Joint::LocalFrame() const {
    const Vec3 main = UnitOr(axis, kRight);
    const Vec3 across = Across(main, swingAxis);
    // Columns are the frame's x, y and z axes.
    if (kind == Kind::Hinge) return glm::quat_cast(glm::mat3(across, glm::cross(main, across), main));
    return glm::quat_cast(glm::mat3(main, glm::cross(across, main), across));
}

void Joint::CaptureRest() {
    const RigidBody* other = connectedBody.Get();
    if (!other) return;
    const Transform& self = GetTransform();
    const Transform& connected = other->GetTransform();
    // Goes through world space: an anchor at world (0, 2, 0), with the connected node at (0, 1, 0)
    // unturned and unscaled, is stored as (0, 1, 0). Without autoConnectedAnchor the configured
    // value stays as it is.
    if (autoConnectedAnchor) connectedAnchor = connected.InverseTransformPoint(self.TransformPoint(anchor));
    // Chosen so that the connected node's rotation times this frame equals this node's rotation
    // times LocalFrame at this moment. The two constraint frames then coincide at rest, and any
    // later difference between them is the joint's angle.
    _connectedFrame = glm::inverse(connected.Rotation()) * self.Rotation() * LocalFrame();
    _restCaptured = true;
}

void Joint::ConnectTo(RigidBody& body) {
    // A built constraint still refers to the former body, so it goes first; with none left, the
    // next UpdateJoints builds one for the new body. A joint that is not live just stores the new
    // rest.
    if (_world) _world->UnbuildJoint(*this);
    connectedBody = &body;
    CaptureRest();
}

Vec3 Joint::WorldAnchor() const {
    return GetTransform().TransformPoint(anchor);
}

Vec3 Joint::WorldConnectedAnchor() const {
    const RigidBody* other = connectedBody.Get();
    // Without a connected body both anchors are the same point, so the gap between them reads as
    // zero.
    return other ? other->GetTransform().TransformPoint(connectedAnchor) : WorldAnchor();
}

}  // namespace engine
