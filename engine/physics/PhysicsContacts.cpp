// SPDX-License-Identifier: MIT
#include <algorithm>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/detail/WorldState.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace {

// A pair that was apart begins only once its surfaces are this close; one already touching stays so while
// Bullet keeps any point for it (up to its breaking distance), so resting contacts do not flicker.
constexpr float kBeginDistance = 0.005f;

btVector3 SurfaceVelocity(const detail::PhysicsObject* object, const btVector3& point) {
    if (!object || !object->body) return btVector3(0, 0, 0);
    const btVector3 arm = point - object->object->getWorldTransform().getOrigin();
    return object->stepLinearVelocity + object->stepAngularVelocity.cross(arm);
}

Contact MakeContact(Collider& self, Collider& other, Vec3 point, Vec3 normal, float speed) {
    Contact contact;
    Node& otherOwner = other.OwnerNode();
    contact.collider = &self;
    contact.otherCollider = &other;
    contact.otherNode = &otherOwner;
    contact.otherTag = otherOwner.Tag();
    contact.point = point;
    contact.normal = normal;
    contact.relativeSpeed = speed;
    contact.isTrigger = self.isTrigger || other.isTrigger;
    return contact;
}

}  // namespace

void PhysicsWorld::CollectContacts() {
    detail::WorldState& state = *_state;
    // No manifold changed in this step (every body asleep): the pairs touching are the ones of the last step,
    // and none begins.
    if (!state.dispatcher.TakeChanged()) return;
    state.current.clear();
    btDispatcher& dispatcher = *state.world.getDispatcher();
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
        const int points = manifold->getNumContacts();
        if (points == 0) continue;
        const detail::PhysicsObject* objectA = detail::ObjectOf(manifold->getBody0());
        const detail::PhysicsObject* objectB = detail::ObjectOf(manifold->getBody1());
        // Two simple objects are one collider pair: only its deepest point is wanted. A compound side may
        // touch with several of its colliders, so each point counts.
        const bool onePair = objectA->colliders.size() == 1 && objectB->colliders.size() == 1;
        int first = 0;
        int last = points;
        if (onePair) {
            for (int p = 1; p < points; ++p) {
                if (manifold->getContactPoint(p).getDistance() <
                    manifold->getContactPoint(first).getDistance())
                    first = p;
            }
            last = first + 1;
        }
        for (int p = first; p < last; ++p) {
            const btManifoldPoint& point = manifold->getContactPoint(p);
            Collider* a = objectA->ColliderAt(point.m_index0);
            Collider* b = objectB->ColliderAt(point.m_index1);
            if (!a || !b || a == b) continue;
            detail::TouchPair pair;
            const bool swap = b->Sequence() < a->Sequence();
            pair.a = swap ? b : a;
            pair.b = swap ? a : b;
            pair.sequenceA = pair.a->Sequence();
            pair.sequenceB = pair.b->Sequence();
            pair.objectA = swap ? objectB : objectA;
            pair.objectB = swap ? objectA : objectB;
            pair.pointOnA = swap ? point.getPositionWorldOnB() : point.getPositionWorldOnA();
            pair.pointOnB = swap ? point.getPositionWorldOnA() : point.getPositionWorldOnB();
            pair.normalOnB = swap ? -point.m_normalWorldOnB : point.m_normalWorldOnB;
            pair.distance = point.getDistance();
            state.current.push_back(pair);
        }
    }
    // One entry per pair, its deepest point first.
    std::sort(state.current.begin(), state.current.end(),
              [](const detail::TouchPair& x, const detail::TouchPair& y) {
                  if (!x.SameKey(y)) return x < y;
                  return x.distance < y.distance;
              });
    state.current.erase(
        std::unique(state.current.begin(), state.current.end(),
                    [](const detail::TouchPair& x, const detail::TouchPair& y) { return x.SameKey(y); }),
        state.current.end());

    // Pairs in `current` but not in `touching` begin now, if they really touch.
    state.events.clear();
    state.eventNodes.clear();
    auto previous = state.touching.begin();
    std::size_t kept = 0;
    for (detail::TouchPair& pair : state.current) {
        while (previous != state.touching.end() && *previous < pair) ++previous;
        const bool wasTouching = previous != state.touching.end() && previous->SameKey(pair);
        if (!wasTouching && pair.distance > kBeginDistance) continue;
        state.current[kept++] = pair;
        if (wasTouching) continue;

        const btVector3 relative =
            SurfaceVelocity(pair.objectA, pair.pointOnA) - SurfaceVelocity(pair.objectB, pair.pointOnB);
        const float speed = relative.length();
        const Vec3 normal = detail::FromBt(pair.normalOnB);
        // Between the two surfaces: a fast body may have sunk a little into the other within the step.
        const Vec3 point = detail::FromBt((pair.pointOnA + pair.pointOnB) * 0.5f);
        const auto queue = [&state](Collider& self, Contact contact) {
            Node& own = self.GetNode();
            Node& owner = self.OwnerNode();
            state.events.push_back(contact);
            state.eventNodes.push_back(&own);
            if (&owner != &own) {
                state.events.push_back(std::move(contact));
                state.eventNodes.push_back(&owner);
            }
        };
        queue(*pair.a, MakeContact(*pair.a, *pair.b, point, normal, speed));
        queue(*pair.b, MakeContact(*pair.b, *pair.a, point, -normal, speed));
    }
    state.current.resize(kept);
    state.touching.swap(state.current);
}

void PhysicsWorld::DispatchContacts() {
    detail::WorldState& state = *_state;
    if (state.events.empty()) return;
    // Handlers may add, remove or move anything; the queue is taken first so nothing they do disturbs it.
    std::vector<Contact> events;
    std::vector<Node*> nodes;
    events.swap(state.events);
    nodes.swap(state.eventNodes);
    for (std::size_t i = 0; i < events.size(); ++i) {
        Node* node = nodes[i];
        if (!events[i].collider || !events[i].otherCollider || node->IsDestroying()) continue;
        _scene->DispatchContact(*node, events[i]);
    }
    // Hand the buffers back for the next step, keeping their capacity.
    events.clear();
    nodes.clear();
    if (state.events.empty()) {
        state.events.swap(events);
        state.eventNodes.swap(nodes);
    }
}

void PhysicsWorld::ForgetContacts(const Collider& collider) {
    std::erase_if(_state->touching, [&collider](const detail::TouchPair& pair) {
        return pair.a == &collider || pair.b == &collider;
    });
}

}  // namespace engine
