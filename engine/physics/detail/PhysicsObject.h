// SPDX-License-Identifier: MIT
#pragma once
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/detail/BulletMath.h"

namespace engine {
class Collider;
class Node;
class RigidBody;
}  // namespace engine

namespace engine::detail {

// Collision filter groups: which kinds of object the broadphase pairs with which.
enum FilterGroup : int {
    kGroupStatic = 1 << 0,     // colliders without a rigid body
    kGroupKinematic = 1 << 1,  // kinematic rigid bodies
    kGroupDynamic = 1 << 2,    // simulated rigid bodies
    kGroupTrigger = 1 << 3,    // trigger colliders (no response)
    kGroupMover = 1 << 4,      // character movers' capsules
    kGroupAll = kGroupStatic | kGroupKinematic | kGroupDynamic | kGroupTrigger | kGroupMover,
};

// The mask of groups an object of `group` pairs with.
int FilterMaskOf(int group);

// One Bullet collision object and the engine objects behind it. Owned by the rigid body, the static or
// trigger collider, or the mover it stands for; its Bullet object's user pointer points back here.
struct PhysicsObject {
    std::unique_ptr<btCollisionObject> object;  // a btRigidBody for bodies and movers, else a plain object
    std::unique_ptr<btCompoundShape> compound;  // the body's compound shape when it has several colliders
    std::vector<Collider*> colliders;           // the collider of each compound child (one entry when simple)
    RigidBody* body = nullptr;                  // the rigid body, null for static colliders and triggers
    Node* node = nullptr;                       // the node whose world pose places the object
    Vec3 offset{0.0f};                          // object origin in the node's frame (a lone collider's centre)
    Vec3 syncedPosition{0.0f};                  // node world position at the last sync either way
    Quat syncedRotation = kIdentity;            // node world rotation at the last sync either way
    btVector3 stepLinearVelocity{0, 0, 0};      // velocity just before the current step (contact speeds)
    btVector3 stepAngularVelocity{0, 0, 0};     // angular velocity just before the current step
    std::vector<std::unique_ptr<btCollisionShape>> retiredShapes;  // shapes of colliders gone, kept until rebuilt
    int group = kGroupStatic;                   // filter group it was added with
    bool inWorld = false;                       // added to the Bullet world

    // The collider of a hit or contact on child `index` (a compound child index; ignored when simple); null for
    // a collider that left since the object was built.
    Collider* ColliderAt(int index) const {
        if (colliders.size() == 1) return colliders.front();
        if (index < 0 || index >= static_cast<int>(colliders.size())) return nullptr;
        return colliders[static_cast<std::size_t>(index)];
    }
    // The node pose the object stands for, as a Bullet transform (with the offset applied).
    btTransform NodeToWorld() const;
    // Reads the node's world pose; true when it differs from the last sync.
    bool NodeMoved(Vec3& position, Quat& rotation) const;
};

inline PhysicsObject* ObjectOf(const btCollisionObject* object) {
    return static_cast<PhysicsObject*>(object->getUserPointer());
}

}  // namespace engine::detail
