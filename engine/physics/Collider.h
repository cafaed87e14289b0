// SPDX-License-Identifier: MIT
#pragma once
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

class btCollisionShape;

namespace engine {

class FieldTable;
class Node;
class PhysicsWorld;
class RigidBody;
namespace detail {
struct PhysicsObject;
}

// Base of every collider: a shape on a node that takes part in the scene's physics world. A collider on a
// node with a rigid body, or below one, is part of that body (several make one compound shape); any other
// collider is a static object of the world. A trigger collides with nothing and only reports overlaps as
// contacts.
//
// The shape is built from the node's scale when the collider joins the world; after changing its size, its
// trigger flag or its place under a rigid body at run time, call Rebuild().
class Collider : public Component {
public:
    Vec3 center{0.0f};        // shape centre in the node's frame, units
    bool isTrigger = false;   // overlap reports only
    float friction = 0.6f;    // surface friction: 0 is ice
    float bounciness = 0.0f;  // restitution: 0 is dead, 1 keeps its speed; a pair uses the mean

    Collider();
    ~Collider() override;

    static const FieldTable& Fields();

    // The live rigid body this collider belongs to (on its node or an ancestor), or null for a static one.
    RigidBody* AttachedRigidBody() const;
    // The object a hit or contact on this collider names: the rigid body's node, else this collider's node.
    Node& OwnerNode() const;
    // Takes the current fields and node scale into the world before the next step or query.
    void Rebuild();
    bool IsInWorld() const { return _world != nullptr; }

    // The shape as world-space triangles (navigation mesh, debug views), appended to the lists.
    virtual void AppendTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const = 0;
    // Makes the Bullet shape for the given node scale; null when the collider cannot make one (it then logs
    // why).
    virtual std::unique_ptr<btCollisionShape> BuildShape(Vec3 scale) = 0;
    // Movers keep an object of their own, moved by sweeps rather than by the simulation.
    virtual bool IsMover() const { return false; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    // The node's world transform with the centre applied (for AppendTriangles).
    Mat4 ShapeToWorld() const;

    PhysicsWorld* _world = nullptr;                  // the world it is in, while live
    std::unique_ptr<detail::PhysicsObject> _object;  // its own object when static, a trigger or a mover

private:
    friend class PhysicsWorld;

    RigidBody* _body = nullptr;                // the body it is part of, set when the world places it
    std::unique_ptr<btCollisionShape> _shape;  // its Bullet shape, built for the node's scale
};

}  // namespace engine
