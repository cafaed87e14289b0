// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/physics/Contact.h"
#include "engine/physics/detail/ContactDispatcher.h"
#include "engine/physics/detail/PhysicsObject.h"
#include "engine/physics/detail/TouchIslands.h"

namespace engine {
class Collider;
class Joint;
class RigidBody;
}  // namespace engine

namespace engine::detail {

// Two colliders touching after a step, with where they touched (for the contact that begins). The pair is
// keyed by the colliders' creation sequence, never by their addresses: the contacts that begin in a step are
// handed out in key order, and addresses change from run to run, which would make two runs of the same
// input call the game's handlers in different orders.
struct TouchPair {
    Collider* a = nullptr;  // the one made first (the pair's key)
    Collider* b = nullptr;
    std::uint64_t sequenceA = 0;
    std::uint64_t sequenceB = 0;
    btVector3 pointOnA{0, 0, 0};
    btVector3 pointOnB{0, 0, 0};
    btVector3 normalOnB{0, 1, 0};  // from b toward a
    const PhysicsObject* objectA = nullptr;
    const PhysicsObject* objectB = nullptr;
    float distance = 0.0f;  // the deepest point's distance (negative: overlapping)

    bool operator<(const TouchPair& other) const {
        return sequenceA != other.sequenceA ? sequenceA < other.sequenceA : sequenceB < other.sequenceB;
    }
    bool SameKey(const TouchPair& other) const {
        return sequenceA == other.sequenceA && sequenceB == other.sequenceB;
    }
};

// Bullet keeps pools of contact manifolds and pair algorithms, 4096 of each by default (some 4 MB, all of it
// written when the world is made). A house has a few dozen moving bodies: 512 is room to spare, and past it
// Bullet allocates one at a time.
inline btDefaultCollisionConstructionInfo HouseSizedPools() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 512;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 512;
    return info;
}

// Everything Bullet of one world, and the lists the world keeps.
struct WorldState {
    btDefaultCollisionConfiguration configuration{HouseSizedPools()};
    ContactDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    TouchIslandWorld world{&dispatcher, &broadphase, &solver, &configuration};

    std::vector<RigidBody*> bodies;     // live rigid bodies (built or waiting)
    std::vector<Collider*> standalone;  // colliders with an object of their own: static, triggers, movers
    std::vector<Collider*> dirtyColliders;
    std::vector<RigidBody*> dirtyBodies;
    std::vector<Joint*> joints;  // live joints, built or waiting for their bodies

    std::vector<TouchPair> touching;  // pairs touching after the last step, sorted by key
    std::vector<TouchPair> current;   // being collected for this step (reused)
    std::vector<Contact> events;      // contacts that began in this step, waiting to be sent (reused)
    std::vector<Node*> eventNodes;    // the node each event goes to, parallel to `events`

    // Query scratch objects, reshaped for each query.
    btSphereShape querySphere{0.5f};
    btCollisionObject queryObject;
};

}  // namespace engine::detail
