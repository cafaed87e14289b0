// SPDX-License-Identifier: MIT
#pragma once
#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
#include <btBulletDynamicsCommon.h>

#include <vector>

#include "engine/physics/detail/PinnedContacts.h"

namespace engine::detail {

// Bullet puts two bodies in one island as soon as their bounding boxes overlap, and an island falls asleep
// only when every body in it has rested for the sleep time. Boxes scattered over a floor overlap their
// neighbours' bounds in a chain, so one box still tumbling at the edge of a heap kept the whole heap awake.
//
// Awake bodies keep Bullet's islands, so the solver does to a moving body exactly what it did. After each
// step, bodies that really touch (a contact point between them) form clusters, and a cluster whose every body
// has rested for the sleep time falls asleep even while a neighbour it does not touch still moves. A sleeping
// body joins a neighbour's island again only when they touch, which wakes it as Bullet would.
class TouchIslands : public btSimulationIslandManager {
public:
    void updateActivationState(btCollisionWorld* world, btDispatcher* dispatcher) override;

private:
    btManifoldArray _manifolds;  // one pair's manifolds (kept between pairs and steps)
};

// The dynamics world with touch islands in place of Bullet's.
class TouchIslandWorld : public btDiscreteDynamicsWorld {
public:
    TouchIslandWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
                     btCollisionConfiguration* configuration);

    void solveConstraints(btContactSolverInfo& solverInfo) override;

protected:
    void internalSingleStepSimulation(btScalar timeStep) override;
    void predictUnconstraintMotion(btScalar timeStep) override;
    void calculateSimulationIslands() override;

private:
    bool EverythingAsleep() const;
    void SleepRestingClusters();

    PinnedContacts _pinned;  // contacts of kinematic bodies left out of a solve
    bool _still = false;     // this step found every object asleep: no island to build, nothing to solve

    btUnionFind _clusters;
    std::vector<btCollisionObject*> _byIndex;  // simulated bodies by cluster index (kept between steps)
    std::vector<char> _restless;               // per cluster root: a body in it may not sleep yet
};

}  // namespace engine::detail
