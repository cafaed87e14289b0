// SPDX-License-Identifier: MIT
#pragma once
#include <memory>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

class btTypedConstraint;

namespace engine {

class FieldTable;
class PhysicsWorld;
class RigidBody;

// A joint between the rigid body on this node and a connected one: a ragdoll's shoulder or knee, a cupboard
// door on its hinge, a lamp on its chain. A cone-twist joint lets this body swing inside a cone about `axis`
// and twist about it; a hinge turns it about `axis` only. Anchor and axes are in this node's frame. The pose
// of the two bodies when the joint first goes live (or, without a connected body then, when it is first
// built) is its rest: the angle 0 every limit is measured from, and with autoConnectedAnchor the connected
// anchor is where the anchor sat in the connected node's frame at that moment.
//
// The joint is built in the physics world before a step once both bodies are live, and taken out when either
// leaves (disabled, destroyed, or rebuilt after a change of its colliders); it is built again when both are
// back. While both bodies are kinematic it rests, costing nothing. The two bodies never collide with each
// other unless enableCollision.
class Joint final : public Component {
public:
    enum class Kind { ConeTwist, Hinge };

    Kind kind = Kind::ConeTwist;       // how the bodies may turn about the pivot
    Ref<RigidBody> connectedBody;      // the body this one hangs on; none: no joint
    Vec3 anchor{0.0f};                 // pivot in this node's frame, units
    Vec3 axis{1.0f, 0.0f, 0.0f};       // twist or hinge axis in this node's frame
    Vec3 swingAxis{0.0f, 0.0f, 1.0f};  // the first swing limit's axis; the hinge's angle-0 reference
    bool autoConnectedAnchor = true;   // connectedAnchor is taken from the rest pose
    Vec3 connectedAnchor{0.0f};        // pivot in the connected node's frame, units
    float swingLimit1 = 45.0f;         // the swing about swingAxis
    float swingLimit2 = 45.0f;         // the swing about axis x swingAxis
    float twistLimit = 30.0f;          // the twist each way about axis
    float lowLimit = -90.0f;           // the hinge's turn from rest about axis, right-handed
    float highLimit = 90.0f;
    bool enableCollision = false;  // the joined bodies collide with each other

    Joint();
    ~Joint() override;

    static const FieldTable& Fields();

    // Joins this node's body to `body`, with the rest taken from the two nodes' poses now (for joints made in
    // code, whose connected body is set after they went live).
    void ConnectTo(RigidBody& body);
    // The constraint is in the world (both bodies live).
    bool IsBuilt() const { return _constraint != nullptr; }
    // The pivot as this body holds it, and as the connected body holds it (world space); apart only as far as
    // the solver lets the joint stretch.
    Vec3 WorldAnchor() const;
    Vec3 WorldConnectedAnchor() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;

    // Takes the rest relation of the two bodies from their nodes' poses now.
    void CaptureRest();
    // The joint's axes in this node's frame: x the twist axis and z the first swing axis for a cone-twist,
    // z the hinge axis and x its angle-0 reference for a hinge (as Bullet lays out its constraint frames).
    Quat LocalFrame() const;

    PhysicsWorld* _world = nullptr;                  // the world it is in, while live
    std::unique_ptr<btTypedConstraint> _constraint;  // the Bullet constraint while built
    RigidBody* _builtBody = nullptr;                 // this node's body the constraint was built on
    RigidBody* _builtConnected = nullptr;            // the connected body the constraint was built on
    Quat _connectedFrame = kIdentity;                // the joint's axes in the connected node's frame at rest
    bool _restCaptured = false;                      // the rest relation was taken
    bool _reported = false;                          // a problem with this joint was logged
};

}  // namespace engine
