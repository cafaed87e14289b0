// SPDX-License-Identifier: MIT
#include <algorithm>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/detail/QueryFilter.h"
#include "engine/physics/detail/RayCast.h"
#include "engine/physics/detail/WorldState.h"

namespace engine {

namespace {

// Answers ray, sphere-cast and overlap questions against the Bullet world. Each query refuses
// input with no length, radius or direction, then calls Refresh so pending collider and body
// changes are built, and passes Bullet a callback that carries the layer mask and trigger choice.
// A cast clamps its length and turns the hit fraction back into a distance. The sphere queries
// share one sphere shape held in the world state, so each sets the radius before use and two must
// not run at once on the same world.
constexpr float kLongestQuery = 1e6f;  // an infinite distance becomes this, world units

// UseGlobal reads the game-wide flag at the time of the query, so a change to it counts from the
// next call.
bool SeesTriggers(QueryTriggers triggers) {
    return triggers == QueryTriggers::Collide || (triggers == QueryTriggers::UseGlobal && Physics::queriesHitTriggers);
}

RaycastHit MakeHit(Collider& collider, const btVector3& point, const btVector3& normal, float distance) {
    RaycastHit hit;
    hit.point = detail::FromBt(point);
    hit.normal = SafeNormalize(detail::FromBt(normal));
    hit.distance = distance;
    hit.collider = &collider;
    hit.rigidBody = collider.AttachedRigidBody();
    hit.node = &collider.OwnerNode();
    return hit;
}

// Ray hits the filter accepts: the nearest, or every one into a list.
struct RayCallback final : btCollisionWorld::RayResultCallback {
    detail::QueryFilter filter;
    btVector3 from{0, 0, 0};
    btVector3 to{0, 0, 0};
    // Turns a hit fraction into a distance: 0.25 along a 40-unit ray is 10 units.
    float length = 0.0f;
    // Null asks for the nearest hit, kept in `collider` and `normal`; when set, accepted hits go
    // to the list and those two stay untouched.
    std::vector<RaycastHit>* all = nullptr;
    Collider* collider = nullptr;
    btVector3 normal{0, 1, 0};

    // Replaces Bullet's own group and mask test, so the filter alone picks the objects. Single
    // colliders are checked again in addSingleResult, since one body can hold several.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter.AcceptsObject(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        const detail::PhysicsObject* object = detail::ObjectOf(result.m_collisionObject);
        // For a compound shape Bullet passes the child's index in m_triangleIndex; without shape
        // info, -1 is passed on.
        const int index = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        Collider* hit = object ? object->ColliderAt(index) : nullptr;
        // Returning the fraction unchanged keeps the ray at its full reach, so a collider behind a
        // rejected one can still be found.
        if (!filter.Accepts(hit)) return m_closestHitFraction;
        const btVector3 n = normalInWorldSpace
                                ? result.m_hitNormalLocal
                                : result.m_collisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        // List mode leaves m_closestHitFraction alone, because lowering it would cut off the hits
        // farther along.
        if (all) {
            all->push_back(MakeHit(*hit, from.lerp(to, result.m_hitFraction), n, result.m_hitFraction * length));
            return m_closestHitFraction;
        }
        // Nothing is compared here: as with Bullet's own closest-hit callback, only hits nearer
        // than the current fraction are expected to arrive.
        m_closestHitFraction = result.m_hitFraction;
        m_collisionObject = result.m_collisionObject;
        collider = hit;
        normal = n;
        return result.m_hitFraction;
    }
};

// Points a ray query along `direction` for at most `maxDistance`; false for a ray with no direction or length.
bool AimRay(RayCallback& callback, Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask,
            QueryTriggers triggers) {
    const Vec3 unit = SafeNormalize(direction);
    // Written as a negated comparison so that a NaN distance is refused as well.
    if (unit == Vec3{0.0f} || !(maxDistance > 0.0f)) return false;
    callback.length = std::min(maxDistance, kLongestQuery);
    callback.filter.mask = mask;
    callback.filter.triggers = SeesTriggers(triggers);
    callback.from = detail::ToBt(origin);
    callback.to = detail::ToBt(origin + unit * callback.length);
    return true;
}

}  // namespace

std::optional<RaycastHit> PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask,
                                                QueryTriggers triggers) {
    RayCallback callback;
    if (!AimRay(callback, origin, direction, maxDistance, mask, triggers)) return std::nullopt;
    Refresh();
    detail::CastRay(_state->world, callback.from, callback.to, callback);
    // The collider pointer doubles as the sign of a hit; it stays null when nothing was accepted.
    if (!callback.collider) return std::nullopt;
    return MakeHit(*callback.collider, callback.from.lerp(callback.to, callback.m_closestHitFraction), callback.normal,
                   callback.m_closestHitFraction * callback.length);
}

int PhysicsWorld::RaycastAll(Vec3 origin, Vec3 direction, float maxDistance, std::vector<RaycastHit>& hits,
                             LayerMask mask, QueryTriggers triggers) {
    hits.clear();
    RayCallback callback;
    if (!AimRay(callback, origin, direction, maxDistance, mask, triggers)) return 0;
    Refresh();
    callback.all = &hits;
    detail::CastRay(_state->world, callback.from, callback.to, callback);
    // Bullet reports hits in no order of distance. Hits at equal distances may come out either way
    // round, as std::sort is not stable.
    std::sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return static_cast<int>(hits.size());
}

std::optional<RaycastHit> PhysicsWorld::SphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance,
                                                   LayerMask mask, QueryTriggers triggers) {
    const Vec3 unit = SafeNormalize(direction);
    if (unit == Vec3{0.0f} || !(maxDistance > 0.0f) || !(radius > 0.0f)) return std::nullopt;
    Refresh();
    const float length = std::min(maxDistance, kLongestQuery);
    _state->querySphere.setUnscaledRadius(radius);
    detail::SweepCallback callback;
    callback.filter.mask = mask;
    callback.filter.triggers = SeesTriggers(triggers);
    const btTransform from(btQuaternion::getIdentity(), detail::ToBt(origin));
    const btTransform to(btQuaternion::getIdentity(), detail::ToBt(origin + unit * length));
    _state->world.convexSweepTest(&_state->querySphere, from, to, callback);
    if (!callback.collider) return std::nullopt;
    // The distance is how far the sphere's centre travelled, not how far away the contact point
    // is: a sphere of radius 1 sent at a wall 5 units off reports 4.
    return MakeHit(*callback.collider, callback.point, callback.normal, callback.m_closestHitFraction * length);
}

int PhysicsWorld::OverlapSphere(Vec3 center, float radius, std::vector<Collider*>& found, LayerMask mask,
                                QueryTriggers triggers) {
    found.clear();
    if (!(radius > 0.0f)) return 0;
    Refresh();
    _state->querySphere.setUnscaledRadius(radius);
    _state->queryObject.setWorldTransform(btTransform(btQuaternion::getIdentity(), detail::ToBt(center)));
    detail::OverlapCallback callback;
    callback.filter.mask = mask;
    callback.filter.triggers = SeesTriggers(triggers);
    // Lets the callback tell the query's own object from the collider on the other side of a
    // contact.
    callback.self = &_state->queryObject;
    callback.found = &found;
    _state->world.contactTest(&_state->queryObject, callback);
    return static_cast<int>(found.size());
}

bool PhysicsWorld::CheckSphere(Vec3 center, float radius, LayerMask mask, QueryTriggers triggers) {
    if (!(radius > 0.0f)) return false;
    Refresh();
    _state->querySphere.setUnscaledRadius(radius);
    _state->queryObject.setWorldTransform(btTransform(btQuaternion::getIdentity(), detail::ToBt(center)));
    detail::OverlapCallback callback;
    callback.filter.mask = mask;
    callback.filter.triggers = SeesTriggers(triggers);
    callback.self = &_state->queryObject;
    _state->world.contactTest(&_state->queryObject, callback);
    // With no list set on the callback, the answer comes from its flag alone.
    return callback.any;
}

}  // namespace engine
