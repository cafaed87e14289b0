// SPDX-License-Identifier: MIT
#include "engine/physics/detail/TouchIslands.h"

#include <new>
#include <vector>

namespace engine::detail {

namespace {

bool Asleep(const btCollisionObject& object) {
    return object.getActivationState() == ISLAND_SLEEPING;
}

}  // namespace

void TouchIslands::updateActivationState(btCollisionWorld* world, btDispatcher* /*dispatcher*/) {
    // Every simulated object gets its index in the union-find, as Bullet does it.
    int index = 0;
    btCollisionObjectArray& objects = world->getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) {
        btCollisionObject* object = objects[i];
        if (!object->isStaticOrKinematicObject()) object->setIslandTag(index++);
        object->setCompanionId(-1);
        object->setHitFraction(btScalar(1.0));
    }
    initUnionFind(index);
    // Bullet's unions by overlapping bounds, except that a sleeping body is joined only to what it touches.
    btOverlappingPairCache* pairs = world->getPairCache();
    const int pairCount = pairs->getNumOverlappingPairs();
    btBroadphasePair* pairArray = pairCount ? &pairs->getOverlappingPairArray()[0] : nullptr;
    for (int i = 0; i < pairCount; ++i) {
        const btBroadphasePair& pair = pairArray[i];
        auto* a = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
        auto* b = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
        if (!a || !b || !a->mergesSimulationIslands() || !b->mergesSimulationIslands()) continue;
        if (Asleep(*a) || Asleep(*b)) {
            const btPersistentManifold* manifold = nullptr;
            if (pair.m_algorithm) {
                _manifolds.resize(0);
                pair.m_algorithm->getAllContactManifolds(_manifolds);
                for (int m = 0; m < _manifolds.size() && !manifold; ++m) {
                    if (_manifolds[m]->getNumContacts() > 0) manifold = _manifolds[m];
                }
            }
            if (!manifold) continue;
        }
        getUnionFind().unite(a->getIslandTag(), b->getIslandTag());
    }
}

TouchIslandWorld::TouchIslandWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
                                   btConstraintSolver* solver, btCollisionConfiguration* configuration)
    : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, configuration) {
    // The base made its own manager and frees whichever one it holds the same way.
    m_islandManager->~btSimulationIslandManager();
    btAlignedFree(m_islandManager);
    void* memory = btAlignedAlloc(sizeof(TouchIslands), 16);
    m_islandManager = new (memory) TouchIslands();
}

void TouchIslandWorld::internalSingleStepSimulation(btScalar timeStep) {
    btDiscreteDynamicsWorld::internalSingleStepSimulation(timeStep);
    SleepRestingClusters();
}

void TouchIslandWorld::predictUnconstraintMotion(btScalar timeStep) {
    // As Bullet does it, except for bodies asleep at rest: damping leaves their zero velocities zero, and the
    // pose they would be predicted to reach is the one they hold. Bullet reads that prediction only from a
    // body that is awake, and a body woken is predicted again before it is read.
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        if (body->isStaticOrKinematicObject()) continue;
        if (Asleep(*body) && body->getLinearVelocity().isZero() && body->getAngularVelocity().isZero())
            continue;
        body->applyDamping(timeStep);
        body->predictIntegratedTransform(timeStep, body->getInterpolationWorldTransform());
    }
}

bool TouchIslandWorld::EverythingAsleep() const {
    // Bullet's island pass changes nothing while every object sleeps, the static and kinematic ones too (an
    // awake kinematic body wakes a sleeping one it overlaps there, even before they touch).
    for (int i = 0; i < m_collisionObjects.size(); ++i) {
        if (!Asleep(*m_collisionObjects[i])) return false;
    }
    return m_predictiveManifolds.size() == 0;
}

void TouchIslandWorld::calculateSimulationIslands() {
    _still = EverythingAsleep();
    if (!_still) btDiscreteDynamicsWorld::calculateSimulationIslands();
}

void TouchIslandWorld::solveConstraints(btContactSolverInfo& solverInfo) {
    // Every island sleeps: Bullet would find them all asleep again and solve none of them.
    if (_still) return;
    _pinned.Release(*getDispatcher());
    btDiscreteDynamicsWorld::solveConstraints(solverInfo);
    _pinned.Restore();
}

void TouchIslandWorld::SleepRestingClusters() {
    // Simulated bodies are numbered by their companion id while the clusters are found (the solver is done
    // with it for this step, and every step sets it afresh).
    btCollisionObjectArray& objects = getCollisionObjectArray();
    std::vector<btCollisionObject*>& byIndex = _byIndex;
    byIndex.clear();
    bool anyResting = false;
    for (int i = 0; i < objects.size(); ++i) {
        btCollisionObject* object = objects[i];
        if (object->isStaticOrKinematicObject()) continue;
        anyResting = anyResting || object->getActivationState() == WANTS_DEACTIVATION;
        byIndex.push_back(object);
    }
    if (!anyResting) return;
    const int count = static_cast<int>(byIndex.size());
    for (int i = 0; i < count; ++i) byIndex[static_cast<std::size_t>(i)]->setCompanionId(i);
    _clusters.reset(count);
    // Joints hold their bodies in one cluster as well as contacts.
    for (int i = 0; i < getNumConstraints(); ++i) {
        const btTypedConstraint* joint = getConstraint(i);
        const btRigidBody& a = joint->getRigidBodyA();
        const btRigidBody& b = joint->getRigidBodyB();
        if (!a.isStaticOrKinematicObject() && !b.isStaticOrKinematicObject()) {
            _clusters.unite(a.getCompanionId(), b.getCompanionId());
        }
    }
    const int manifolds = m_dispatcher1->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* manifold = m_dispatcher1->getManifoldByIndexInternal(i);
        if (manifold->getNumContacts() == 0) continue;
        const btCollisionObject* a = manifold->getBody0();
        const btCollisionObject* b = manifold->getBody1();
        if (a->mergesSimulationIslands() && b->mergesSimulationIslands()) {
            _clusters.unite(a->getCompanionId(), b->getCompanionId());
        }
    }
    // A cluster sleeps when each of its bodies wants to; one awake body (or one kept awake) keeps it up.
    std::vector<char>& restless = _restless;
    restless.assign(static_cast<std::size_t>(count), 0);
    for (int i = 0; i < count; ++i) {
        const int state = byIndex[static_cast<std::size_t>(i)]->getActivationState();
        if (state != WANTS_DEACTIVATION && state != ISLAND_SLEEPING)
            restless[static_cast<std::size_t>(_clusters.find(i))] = 1;
    }
    for (int i = 0; i < count; ++i) {
        btCollisionObject* object = byIndex[static_cast<std::size_t>(i)];
        object->setCompanionId(-1);
        if (restless[static_cast<std::size_t>(_clusters.find(i))] ||
            object->getActivationState() != WANTS_DEACTIVATION) {
            continue;
        }
        object->setActivationState(ISLAND_SLEEPING);
        if (btRigidBody* body = btRigidBody::upcast(object)) {
            body->setLinearVelocity(btVector3(0, 0, 0));
            body->setAngularVelocity(btVector3(0, 0, 0));
        }
    }
}

}  // namespace engine::detail
