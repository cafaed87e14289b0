// SPDX-License-Identifier: MIT
#include "engine/physics/Collider.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/detail/PhysicsObject.h"
#include "engine/scene/FieldTable.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace engine {

// Ties a collider's life to the physics world: enabling adds it to its scene's world, disabling
// removes it, and Rebuild marks it as out of date there. The world and body pointers are not
// owned, and nothing here assigns them.
Collider::Collider() = default;

// Defined here because the header only forward-declares the types its unique_ptr members delete.
Collider::~Collider() = default;

const FieldTable& Collider::Fields() {
    static const FieldTable table = FieldTable::Of<Collider>()
                                        .Config("center", &Collider::center)
                                        .Unit("units")
                                        .Config("isTrigger", &Collider::isTrigger)
                                        .Config("friction", &Collider::friction)
                                        .AtLeast(0.0)
                                        .Config("bounciness", &Collider::bounciness)
                                        .Range(0.0, 1.0)
                                        .Build();
    return table;
}

RigidBody* Collider::AttachedRigidBody() const {
    return _body;
}

Node& Collider::OwnerNode() const {
    return _body ? _body->GetNode() : GetNode();
}

void Collider::Rebuild() {
    // Does nothing outside a world, so fields can be changed freely before enabling.
    if (_world) _world->Invalidate(*this);
}

void Collider::OnEnable() {
    Physics::World(GetScene()).Add(*this);
}

void Collider::OnDisable() {
    if (_world) _world->Remove(*this);
}

Mat4 Collider::ShapeToWorld() const {
    // The centre is applied before the node's transform and so scales with it: centre (0, 1, 0) at
    // scale 2 lies 2 units from the node.
    return GetTransform().LocalToWorld() * glm::translate(Mat4{1.0f}, center);
}

}  // namespace engine
