// SPDX-License-Identifier: MIT
#pragma once
#include <btBulletCollisionCommon.h>

namespace engine::detail {

// Bullet's dispatcher, telling whether any contact manifold may have changed: one made, freed or cleared, or
// a pair of objects handed to the narrow phase (which refreshes its points). A world whose bodies all sleep
// changes none, and the contacts read from it after the last step still hold.
class ContactDispatcher : public btCollisionDispatcher {
public:
    explicit ContactDispatcher(btCollisionConfiguration* configuration);

    btPersistentManifold* getNewManifold(const btCollisionObject* b0, const btCollisionObject* b1) override;
    void releaseManifold(btPersistentManifold* manifold) override;
    void clearManifold(btPersistentManifold* manifold) override;
    bool needsCollision(const btCollisionObject* body0, const btCollisionObject* body1) override;

    // True when a manifold may have changed since the last call (and since the dispatcher was made).
    bool TakeChanged() {
        const bool changed = _changed;
        _changed = false;
        return changed;
    }

private:
    bool _changed = true;
};

}  // namespace engine::detail
