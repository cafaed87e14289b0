// SPDX-License-Identifier: MIT
#include "engine/physics/detail/ContactDispatcher.h"

namespace engine::detail {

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
