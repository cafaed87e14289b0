// SPDX-License-Identifier: MIT
#include "engine/physics/detail/PinnedContacts.h"

#include <algorithm>
#include <cfloat>

namespace engine::detail {

namespace {

// Closer than this, a static contact holds the body (the manifold keeps points a little apart as well).
constexpr btScalar kHolding = btScalar(0.01);
// A kinematic push and a static one more than 120 degrees apart pin the body between them.
constexpr btScalar kOpposed = btScalar(-0.5);

bool Loose(const btCollisionObject& object) {
    return !object.isStaticOrKinematicObject();
}

bool Static(const btCollisionObject& object) {
    return object.isStaticObject() && !object.isKinematicObject();
}

// The way the solver pushes `body` at a point of the manifold: body 0 along the normal, body 1 against it.
btVector3 PushOn(const btPersistentManifold& manifold, const btCollisionObject& body,
                 const btManifoldPoint& point) {
    return manifold.getBody0() == &body ? point.m_normalWorldOnB : -point.m_normalWorldOnB;
}

const btCollisionObject* LooseOf(const btPersistentManifold& manifold) {
    const btCollisionObject* a = manifold.getBody0();
    const btCollisionObject* b = manifold.getBody1();
    return Loose(*a) ? a : (Loose(*b) ? b : nullptr);
}

}  // namespace

void PinnedContacts::Release(btDispatcher& dispatcher) {
    _kinematic.clear();
    _pushes.clear();
    _left.clear();
    const int count = dispatcher.getNumManifolds();
    for (int i = 0; i < count; ++i) {
        btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
        if (manifold->getNumContacts() == 0) continue;
        const btCollisionObject& a = *manifold->getBody0();
        const btCollisionObject& b = *manifold->getBody1();
        if ((a.isKinematicObject() && Loose(b)) || (b.isKinematicObject() && Loose(a)))
            _kinematic.push_back(manifold);
    }
    if (_kinematic.empty()) return;

    // What holds each loose body that a kinematic one touches.
    for (int i = 0; i < count; ++i) {
        const btPersistentManifold& manifold = *dispatcher.getManifoldByIndexInternal(i);
        const btCollisionObject& a = *manifold.getBody0();
        const btCollisionObject& b = *manifold.getBody1();
        const btCollisionObject* body = Loose(a) && Static(b) ? &a : (Loose(b) && Static(a) ? &b : nullptr);
        if (!body) continue;
        const bool touched = std::any_of(_kinematic.begin(), _kinematic.end(),
                                         [&](const btPersistentManifold* k) { return LooseOf(*k) == body; });
        if (!touched) continue;
        for (int p = 0; p < manifold.getNumContacts(); ++p) {
            const btManifoldPoint& point = manifold.getContactPoint(p);
            if (point.getDistance() < kHolding) _pushes.push_back({body, PushOn(manifold, *body, point)});
        }
    }
    if (_pushes.empty()) return;

    for (btPersistentManifold* manifold : _kinematic) {
        const btCollisionObject& body = *LooseOf(*manifold);
        for (int p = 0; p < manifold->getNumContacts(); ++p) {
            btManifoldPoint& point = manifold->getContactPoint(p);
            const btVector3 push = PushOn(*manifold, body, point);
            const bool pinned = std::any_of(_pushes.begin(), _pushes.end(), [&](const Push& held) {
                return held.body == &body && push.dot(held.direction) < kOpposed;
            });
            if (!pinned) continue;
            _left.push_back({&point, point.m_distance1});
            // The solver takes only points within the manifold's processing distance.
            point.m_distance1 = FLT_MAX;
        }
    }
}

void PinnedContacts::Restore() {
    for (const Left& left : _left) left.point->m_distance1 = left.distance;
    _left.clear();
}

}  // namespace engine::detail
