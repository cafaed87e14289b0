// SPDX-License-Identifier: MIT
#include "engine/physics/detail/ContactDispatcher.h"

namespace engine::detail {

namespace {

// Bullet's near callback, but a pair of objects that both sleep is passed over before anything else is asked
// of it, as Bullet's own test of the pair would pass it over.
void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    if (!a->isActive() && !b->isActive()) return;
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

}  // namespace

ContactDispatcher::ContactDispatcher(btCollisionConfiguration* configuration)
    : btCollisionDispatcher(configuration) {
    setNearCallback(&NearCallback);
}

btPersistentManifold* ContactDispatcher::getNewManifold(const btCollisionObject* b0,
                                                        const btCollisionObject* b1) {
    _changed = true;
    return btCollisionDispatcher::getNewManifold(b0, b1);
}

void ContactDispatcher::releaseManifold(btPersistentManifold* manifold) {
    _changed = true;
    btCollisionDispatcher::releaseManifold(manifold);
}

void ContactDispatcher::clearManifold(btPersistentManifold* manifold) {
    _changed = true;
    btCollisionDispatcher::clearManifold(manifold);
}

bool ContactDispatcher::needsCollision(const btCollisionObject* body0, const btCollisionObject* body1) {
    const bool needed = btCollisionDispatcher::needsCollision(body0, body1);
    if (needed) _changed = true;
    return needed;
}

}  // namespace engine::detail
