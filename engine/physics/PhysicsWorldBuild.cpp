// SPDX-License-Identifier: MIT
#include <algorithm>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/detail/WorldState.h"
#include "engine/scene/Node.h"

namespace engine {

namespace {

// The live rigid body a collider on `node` belongs to: on the node or the nearest ancestor with one.
RigidBody* FindBody(Node& node) {
    // A body that is not live is passed over, so the collider can belong to a live one further up.
    for (Node* n = &node; n; n = n->Parent()) {
        if (RigidBody* body = n->GetComponent<RigidBody>(); body && body->IsLive()) return body;
    }
    return nullptr;
}

template <class T>
void EraseValue(std::vector<T*>& list, const T* value) {
    // A value that is not in the list is no error, so callers need not check first.
    std::erase(list, value);
}

}  // namespace

void PhysicsWorld::Add(RigidBody& body) {
    body._world = this;
    _state->bodies.push_back(&body);
    // Only marks the body; its Bullet object is made at the next Refresh.
    Invalidate(body);
    // Colliders below that stood alone (or belonged to a body further up) now belong to this one.
    for (Collider* collider : body.GetNode().GetComponentsInChildren<Collider>()) {
        if (collider->_world == this && !collider->IsMover()) Invalidate(*collider);
    }
}

// Joints built on the body go first, then its object leaves the world, and only then is the object
// destroyed. Its colliders are marked so the next Refresh finds them another body or lets them
// stand alone.
void PhysicsWorld::Remove(RigidBody& body) {
    EraseValue(_state->bodies, &body);
    EraseValue(_state->dirtyBodies, &body);
    DetachJoints(body);
    if (body._object) {
        RemoveObject(*body._object);
        for (Collider* collider : body._object->colliders) {
            // Entries are null for colliders that left before the body was rebuilt.
            if (!collider) continue;
            ForgetContacts(*collider);
            collider->_body = nullptr;
            if (collider->_world == this) Invalidate(*collider);
        }
        body._object.reset();
    }
    // Triggers that rode on the body now stand alone.
    for (Collider* collider : _state->standalone) {
        if (collider->_body == &body) {
            collider->_body = nullptr;
            Invalidate(*collider);
        }
    }
    body._world = nullptr;
}

void PhysicsWorld::Add(Collider& collider) {
    collider._world = this;
    Invalidate(collider);
}

void PhysicsWorld::Remove(Collider& collider) {
    EraseValue(_state->dirtyColliders, &collider);
    ForgetContacts(collider);
    if (collider._object) {
        RemoveObject(*collider._object);
        EraseValue(_state->standalone, &collider);
        collider._object.reset();
    }
    if (RigidBody* body = collider._body; body && body->_object) {
        // The body's compound still points at the shape until it is rebuilt: keep the shape alive till then.
        detail::PhysicsObject& object = *body->_object;
        for (Collider*& entry : object.colliders) {
            // Nulling the entry rather than erasing it keeps the later ones in step with the
            // compound's child indices.
            if (entry == &collider) entry = nullptr;
        }
        // The shape is freed with the old object when RefreshBody replaces it.
        if (collider._shape) object.retiredShapes.push_back(std::move(collider._shape));
        Invalidate(*body);
    }
    collider._body = nullptr;
    collider._world = nullptr;
}

// A collider already marked keeps its first place in the list, which preserves the build order and
// avoids building it twice in one pass.
void PhysicsWorld::Invalidate(Collider& collider) {
    if (std::find(_state->dirtyColliders.begin(), _state->dirtyColliders.end(), &collider) ==
        _state->dirtyColliders.end()) {
        _state->dirtyColliders.push_back(&collider);
    }
}

void PhysicsWorld::Invalidate(RigidBody& body) {
    if (std::find(_state->dirtyBodies.begin(), _state->dirtyBodies.end(), &body) ==
        _state->dirtyBodies.end()) {
        _state->dirtyBodies.push_back(&body);
    }
}

void PhysicsWorld::Refresh() {
    if (_state->dirtyColliders.empty() && _state->dirtyBodies.empty()) return;
    // Colliders first: they tell the bodies they joined or left. Each list goes in the order it was made, so
    // that objects join the Bullet world (and its solver) in the order the scene enabled them.
    while (!_state->dirtyColliders.empty()) {
        std::vector<Collider*> colliders;
        // Swapping the list out means that anything marked during the loop lands in a fresh list
        // for the next round, instead of growing the vector being walked.
        colliders.swap(_state->dirtyColliders);
        for (Collider* collider : colliders) RefreshCollider(*collider);
    }
    while (!_state->dirtyBodies.empty()) {
        std::vector<RigidBody*> bodies;
        // A body marked by several of its colliders is listed once, so it is rebuilt once for all
        // of them.
        bodies.swap(_state->dirtyBodies);
        for (RigidBody* body : bodies) RefreshBody(*body);
    }
}

void PhysicsWorld::GatherColliders(Node& node, RigidBody& body, std::vector<Collider*>& out) const {
    if (!node.IsActiveInHierarchy()) return;
    if (&node != &body.GetNode()) {
        // A live body further down owns its whole subtree, so the walk stops there.
        if (RigidBody* other = node.GetComponent<RigidBody>(); other && other->IsLive()) return;
    }
    for (Collider* collider : node.GetComponents<Collider>()) {
        // Triggers stay out of the body's shape and keep objects of their own.
        if (collider->_world == this && !collider->isTrigger && !collider->IsMover()) out.push_back(collider);
    }
    for (Node* child : node.Children()) GatherColliders(*child, body, out);
}

// Drops the collider's own object, finds its body again and then takes one of two paths. A solid
// collider under a body only marks that body, and RefreshBody builds the shape; a trigger, a mover
// or a collider with no body gets a standalone object here.
void PhysicsWorld::RefreshCollider(Collider& collider) {
    if (collider._world != this) return;
    RigidBody* body = collider.IsMover() ? nullptr : FindBody(collider.GetNode());
    if (collider._object) {
        RemoveObject(*collider._object);
        EraseValue(_state->standalone, &collider);
        collider._object.reset();
        ForgetContacts(collider);
    }
    // The body it left must be rebuilt too, or its compound would keep this shape.
    if (collider._body && collider._body != body) Invalidate(*collider._body);
    collider._body = body;
    if (body && !collider.isTrigger) {
        Invalidate(*body);
        return;
    }

    const Transform& transform = collider.GetNode().GetTransform();
    const Vec3 scale = transform.LossyScale();
    // The world scale is built into the shape, so a new scale takes effect only when the collider
    // is refreshed.
    collider._shape = collider.BuildShape(scale);
    // With no shape the collider stays out of the world and the standalone list.
    if (!collider._shape) return;

    auto object = std::make_unique<detail::PhysicsObject>();
    object->node = &collider.GetNode();
    object->offset = collider.center * scale;
    object->colliders.push_back(&collider);
    int group = detail::kGroupStatic;
    if (collider.IsMover()) {
        // Mass 0 and no motion state: forces do not move it, and its pose comes from the node in
        // BeforeStep.
        btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, collider._shape.get());
        auto rb = std::make_unique<btRigidBody>(info);
        rb->setCollisionFlags(rb->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        // Keeps the mover from ever falling asleep, even while it stands still.
        rb->setActivationState(DISABLE_DEACTIVATION);
        object->object = std::move(rb);
        group = detail::kGroupMover;
    } else {
        object->object = std::make_unique<btCollisionObject>();
        object->object->setCollisionShape(collider._shape.get());
        int flags = btCollisionObject::CF_STATIC_OBJECT;
        if (collider.isTrigger) {
            // Contacts are still detected, but the solver does not push anything apart.
            flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
            group = detail::kGroupTrigger;
        }
        object->object->setCollisionFlags(flags);
        object->object->setActivationState(ISLAND_SLEEPING);
    }
    // The pointer stays good after the move below, because the object itself remains at the same
    // heap address.
    object->object->setUserPointer(object.get());
    object->object->setFriction(collider.friction);
    object->object->setRestitution(collider.bounciness);
    object->object->setWorldTransform(object->NodeToWorld());
    object->object->setInterpolationWorldTransform(object->object->getWorldTransform());
    object->syncedPosition = transform.Position();
    object->syncedRotation = transform.Rotation();
    collider._object = std::move(object);
    AddObject(*collider._object, group);
    // Only colliders with a built object are listed, which lets BeforeStep and LowestStatic use
    // _object without a null check. Code that resets _object must also erase the entry.
    _state->standalone.push_back(&collider);
}

// Replaces the whole Bullet object rather than editing it: gathers the colliders, takes the old
// object out, rebuilds the shapes, then makes a new body from them. Joints on the old object are
// detached first because they point to it.
void PhysicsWorld::RefreshBody(RigidBody& body) {
    if (body._world != this) return;
    std::vector<Collider*> colliders;
    GatherColliders(body.GetNode(), body, colliders);
    // The old object leaves the world before any shape it uses is rebuilt; its velocity carries over.
    btVector3 linear(0, 0, 0);
    btVector3 angular(0, 0, 0);
    if (body._object) {
        DetachJoints(body);
        if (const auto* old = btRigidBody::upcast(body._object->object.get())) {
            linear = old->getLinearVelocity();
            angular = old->getAngularVelocity();
        }
        RemoveObject(*body._object);
    }

    auto object = std::make_unique<detail::PhysicsObject>();
    object->node = &body.GetNode();
    object->body = &body;
    const Transform& bodyTransform = body.GetTransform();
    const Vec3 bodyPosition = bodyTransform.Position();
    const Quat bodyRotation = bodyTransform.Rotation();
    const Quat toBody = glm::inverse(bodyRotation);

    btCollisionShape* shape = nullptr;
    for (Collider* collider : colliders) {
        // A collider that stood alone until now gives up its own object, or it would collide with
        // the body it has joined.
        if (collider->_object) {
            RemoveObject(*collider->_object);
            EraseValue(_state->standalone, collider);
            collider->_object.reset();
            ForgetContacts(*collider);
        }
        collider->_body = &body;
        collider->_shape = collider->BuildShape(collider->GetTransform().LossyScale());
    }
    // Colliders that produced no shape are dropped before the choice between a single shape and a
    // compound.
    std::erase_if(colliders, [](const Collider* c) { return !c->_shape; });

    if (colliders.size() == 1 && &colliders.front()->GetNode() == &body.GetNode()) {
        // A lone collider on the body's own node: its shape directly, the body's origin at its centre.
        Collider& only = *colliders.front();
        shape = only._shape.get();
        // Shifting the body's origin to the collider's centre avoids a compound; NodeToWorld and
        // AfterStep account for the shift.
        object->offset = only.center * bodyTransform.LossyScale();
        object->colliders.push_back(&only);
    } else {
        // Also covers a body with no colliders, which gets an empty compound.
        object->compound = std::make_unique<btCompoundShape>(true, static_cast<int>(colliders.size()));
        for (Collider* collider : colliders) {
            const Transform& t = collider->GetTransform();
            const Quat rotation = t.Rotation();
            const Vec3 center = t.Position() + rotation * (collider->center * t.LossyScale());
            // Child poses are relative to the body: with an unrotated body at (10,0,0) and a child
            // collider centred at (12,1,0), the shape sits at (2,1,0).
            object->compound->addChildShape(detail::ToBt(toBody * (center - bodyPosition), toBody * rotation),
                                            collider->_shape.get());
            // Pushed in the same order as the child shapes, so a child index from a query leads to
            // the right collider.
            object->colliders.push_back(collider);
        }
        shape = object->compound.get();
    }

    // One surface serves the whole body, taken from the first collider gathered: those on the
    // body's own node come before those on its children.
    const Collider* surface = colliders.empty() ? nullptr : colliders.front();
    btRigidBody::btRigidBodyConstructionInfo info(body.mass, nullptr, shape);
    info.m_friction = surface ? surface->friction : 0.6f;
    info.m_restitution = surface ? surface->bounciness : 0.0f;
    auto rb = std::make_unique<btRigidBody>(info);
    rb->setUserPointer(object.get());
    object->object = std::move(rb);
    object->object->setWorldTransform(object->NodeToWorld());
    object->object->setInterpolationWorldTransform(object->object->getWorldTransform());
    object->syncedPosition = bodyPosition;
    object->syncedRotation = bodyRotation;

    body._object = std::move(object);
    // The new object has had no settings applied yet, so the record kept for the old one is reset
    // before ApplySettings runs.
    body._appliedFlags = -1;
    body._appliedMass = -1.0f;
    body.ApplySettings(true);
    auto* built = btRigidBody::upcast(body._object->object.get());
    // A kinematic body takes its motion from its node, so the old velocity is not carried over.
    if (!body.isKinematic) {
        built->setLinearVelocity(linear);
        built->setAngularVelocity(angular);
    }
}

// Rigid bodies and plain collision objects enter Bullet by different calls, and RemoveObject has
// to make the same choice. The stored group tells later code whether a change affects the
// automatic kill floor.
void PhysicsWorld::AddObject(detail::PhysicsObject& object, int group) {
    object.group = group;
    if (group == detail::kGroupStatic) _staticsChanged = true;
    if (auto* rb = btRigidBody::upcast(object.object.get())) {
        _state->world.addRigidBody(rb, group, detail::FilterMaskOf(group));
    } else {
        _state->world.addCollisionObject(object.object.get(), group, detail::FilterMaskOf(group));
    }
    object.inWorld = true;
}

// Bullet can hold a manifold for a pair whose bounds merely overlap, so near neighbours may be
// woken too. Calling activate without force leaves static and kinematic objects as they are.
void PhysicsWorld::WakeTouching(const btCollisionObject& object) {
    btDispatcher& dispatcher = *_state->world.getDispatcher();
    for (int i = 0, count = dispatcher.getNumManifolds(); i < count; ++i) {
        btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
        if (manifold->getBody0() == &object) const_cast<btCollisionObject*>(manifold->getBody1())->activate();
        if (manifold->getBody1() == &object) const_cast<btCollisionObject*>(manifold->getBody0())->activate();
    }
}

// Does nothing for an object already out of the world, so repeated calls do no harm. Neighbours
// must be woken before the Bullet removal, which discards the manifolds that WakeTouching
// searches.
void PhysicsWorld::RemoveObject(detail::PhysicsObject& object) {
    if (!object.inWorld) return;
    if (object.group == detail::kGroupStatic) _staticsChanged = true;
    // What rested on it must not hang in the air asleep.
    WakeTouching(*object.object);
    if (auto* rb = btRigidBody::upcast(object.object.get())) {
        _state->world.removeRigidBody(rb);
    } else {
        _state->world.removeCollisionObject(object.object.get());
    }
    object.inWorld = false;
}

}  // namespace engine
