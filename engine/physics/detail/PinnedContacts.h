// SPDX-License-Identifier: MIT
#pragma once
#include <btBulletDynamicsCommon.h>

#include <vector>

namespace engine::detail {

// A kinematic body (an animated limb, a door) that drives a loose body against something static asks the
// solver for the impossible: the loose body must move with the limb and may not move into the wall. The
// solver's answer is to push it through the wall, or, with the two pushes a little apart, to squeeze it out
// sideways at tens of metres a second, as a pip from between two fingers.
//
// For one step's solve, a contact of a kinematic body that pushes a loose body straight against one of the
// loose body's static contacts is left out: the kinematic body passes into the loose one, which stays where
// the wall holds it. Nothing else changes, and the contacts are as they were for everyone who reads them
// after the step.
class PinnedContacts {
public:
    // Leaves out this step's pinning contacts.
    void Release(btDispatcher& dispatcher);
    // Puts them back once the solver is done.
    void Restore();

private:
    struct Push {
        const btCollisionObject* body;
        btVector3 direction;  // the way a static contact pushes the body
    };
    struct Left {
        btManifoldPoint* point;
        btScalar distance;
    };

    std::vector<btPersistentManifold*> _kinematic;  // kinematic-against-loose manifolds of this step
    std::vector<Push> _pushes;
    std::vector<Left> _left;
};

}  // namespace engine::detail
