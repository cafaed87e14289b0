// SPDX-License-Identifier: MIT
#pragma once
#include <algorithm>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/detail/PhysicsObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Node.h"

namespace engine::detail {

// Which colliders a query sees: a layer mask, triggers or not, and one object to leave out (a mover's own).
struct QueryFilter {
    LayerMask mask = Layers::kAll;              // layers the query sees
    bool triggers = false;                      // trigger colliders count
    const btCollisionObject* ignore = nullptr;  // never reported

    bool Accepts(const Collider* collider) const {
        return collider && (mask & Layers::Bit(collider->GetNode().Layer())) != 0 &&
               (triggers || !collider->isTrigger);
    }
    // The broadphase's early test: whole objects that cannot hold a collider the query sees.
    bool AcceptsObject(const btCollisionObject* object) const {
        if (object == ignore) return false;
        const PhysicsObject* physics = ObjectOf(object);
        if (!physics) return false;
        if (!triggers && physics->group == kGroupTrigger) return false;
        return physics->colliders.size() != 1 || Accepts(physics->colliders.front());
    }
};

// How far apart a contact point may be and still count as an overlap, units. Bullet's narrow phase also
// hands over points of shapes that are near but apart (a box is met by its bounds and the points kept for
// the contacts to come, up to a quarter of a metre off at its corners); only touching ones count. Bullet
// rounds a box's edges and corners by its collision margin, so there a sphere may overlap a box by up to a
// centimetre before it meets it; the millimetre here keeps that within a centimetre, and a box is never
// found more than a millimetre clear of the query.
inline constexpr float kOverlapSlop = 0.001f;

// Collects what overlaps a query object (contactTest): each collider once, or only whether there is any.
struct OverlapCallback final : btCollisionWorld::ContactResultCallback {
    QueryFilter filter;
    const btCollisionObject* self = nullptr;  // the query's own object
    std::vector<Collider*>* found = nullptr;  // null: stop at the first
    bool any = false;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (any && !found) return false;
        return filter.AcceptsObject(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int /*partA*/,
                             int indexA, const btCollisionObjectWrapper* b, int /*partB*/,
                             int indexB) override {
        if (point.getDistance() > kOverlapSlop) return 0.0f;
        const bool selfIsA = a->getCollisionObject() == self;
        const PhysicsObject* other = ObjectOf(selfIsA ? b->getCollisionObject() : a->getCollisionObject());
        Collider* collider = other ? other->ColliderAt(selfIsA ? indexB : indexA) : nullptr;
        if (!filter.Accepts(collider)) return 0.0f;
        any = true;
        if (found && std::find(found->begin(), found->end(), collider) == found->end())
            found->push_back(collider);
        return 0.0f;
    }
};

// The nearest hit of a convex sweep that the filter accepts, skipping surfaces the sweep leaves.
struct SweepCallback final : btCollisionWorld::ConvexResultCallback {
    QueryFilter filter;
    btVector3 direction{0, 0, 0};  // of the sweep, for leaving-surface rejection (zero: keep all)
    Collider* collider = nullptr;
    btVector3 point{0, 0, 0};
    btVector3 normal{0, 1, 0};

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter.AcceptsObject(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
        const PhysicsObject* object = ObjectOf(result.m_hitCollisionObject);
        const int index = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        Collider* hit = object ? object->ColliderAt(index) : nullptr;
        if (!filter.Accepts(hit)) return m_closestHitFraction;
        const btVector3 n = normalInWorldSpace ? result.m_hitNormalLocal
                                               : result.m_hitCollisionObject->getWorldTransform().getBasis() *
                                                     result.m_hitNormalLocal;
        // A surface the shape already touches and moves away from (or along) does not stop it.
        if (!direction.isZero() && n.dot(direction) > -1e-4f) return m_closestHitFraction;
        if (result.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
        m_closestHitFraction = result.m_hitFraction;
        collider = hit;
        point = result.m_hitPointLocal;
        normal = n;
        return result.m_hitFraction;
    }
};

}  // namespace engine::detail
