// SPDX-License-Identifier: MIT
#include <array>

#include <btBulletCollisionCommon.h>

#include "engine/physics/CharacterMover.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/detail/QueryFilter.h"
#include "engine/physics/detail/WorldState.h"

namespace engine {

namespace {

constexpr int kMaxSlides = 4;        // planes met in one pass before it gives up
constexpr int kMaxRecoveries = 3;    // push-out rounds when the capsule starts inside something
constexpr float kTiny = 1e-5f;       // motions shorter than this are not swept, units

// What the capsule overlaps or nearly touches where it stands.
struct PenetrationCallback final : btCollisionWorld::ContactResultCallback {
    detail::QueryFilter filter;
    const btCollisionObject* self = nullptr;
    btVector3 push{0, 0, 0};   // sum of the push-outs wanted, toward the capsule
    bool penetrating = false;
    // What lies within the skin, noted as touched by the move (a fixed buffer: no allocation per move).
    struct Near {
        Collider* collider;
        btVector3 point;
        btVector3 normal;
    };
    std::array<Near, 16> near{};
    int nearCount = 0;
    bool collectNear = false;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter.AcceptsObject(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int /*partA*/, int indexA,
                             const btCollisionObjectWrapper* b, int /*partB*/, int indexB) override {
        const bool selfIsA = a->getCollisionObject() == self;
        const detail::PhysicsObject* other = detail::ObjectOf(selfIsA ? b->getCollisionObject() : a->getCollisionObject());
        Collider* collider = other ? other->ColliderAt(selfIsA ? indexB : indexA) : nullptr;
        if (!filter.Accepts(collider)) return 0.0f;
        const btVector3 normal = selfIsA ? point.m_normalWorldOnB : -point.m_normalWorldOnB;
        const btVector3 where = selfIsA ? point.getPositionWorldOnB() : point.getPositionWorldOnA();
        const btScalar distance = point.getDistance();
        if (distance < 0.0f) {
            push += normal * -distance;
            penetrating = true;
        }
        if (collectNear && nearCount < static_cast<int>(near.size())) near[nearCount++] = {collider, where, normal};
        return 0.0f;
    }
};

// The nearest ray hit the filter accepts.
struct GroundRayCallback final : btCollisionWorld::ClosestRayResultCallback {
    GroundRayCallback(const btVector3& from, const btVector3& to) : ClosestRayResultCallback(from, to) {}
    detail::QueryFilter filter;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter.AcceptsObject(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
};

}  // namespace

struct CharacterMover::SweepHit {
    Collider* collider = nullptr;
    float fraction = 1.0f;
    Vec3 point{0.0f};
    Vec3 normal{0.0f, 1.0f, 0.0f};
};

bool CharacterMover::Sweep(Vec3 from, Vec3 to, SweepHit& hit) const {
    detail::SweepCallback callback;
    callback.filter.ignore = _object->object.get();
    callback.direction = detail::ToBt(to - from);
    const btTransform start(btQuaternion::getIdentity(), detail::ToBt(from));
    const btTransform end(btQuaternion::getIdentity(), detail::ToBt(to));
    _world->State().world.convexSweepTest(_sweepShape.get(), start, end, callback);
    if (!callback.collider) return false;
    hit.collider = callback.collider;
    hit.fraction = callback.m_closestHitFraction;
    hit.point = detail::FromBt(callback.point);
    hit.normal = SafeNormalize(detail::FromBt(callback.normal));
    return true;
}

Vec3 CharacterMover::Recover(Vec3 position) {
    btCollisionObject& own = *_object->object;
    for (int round = 0; round < kMaxRecoveries; ++round) {
        own.setWorldTransform(btTransform(btQuaternion::getIdentity(), detail::ToBt(position)));
        PenetrationCallback callback;
        callback.filter.ignore = &own;
        callback.self = &own;
        callback.m_closestDistanceThreshold = skinWidth * 1.5f;
        callback.collectNear = round == 0;
        _world->State().world.contactTest(&own, callback);
        for (int i = 0; i < callback.nearCount; ++i) {
            const auto& near = callback.near[static_cast<std::size_t>(i)];
            Note(near.collider, detail::FromBt(near.point), SafeNormalize(detail::FromBt(near.normal)), position, false);
        }
        if (!callback.penetrating) break;
        position += detail::FromBt(callback.push);
    }
    return position;
}

bool CharacterMover::FitsAt(Vec3 nodePosition) {
    if (!IsLive() || !_world) return false;
    _world->Refresh();
    if (!_object) return false;
    btCollisionObject& own = *_object->object;
    const btTransform standing = own.getWorldTransform();
    own.setWorldTransform(btTransform(btQuaternion::getIdentity(), detail::ToBt(CenterOf(nodePosition))));
    PenetrationCallback callback;
    callback.filter.ignore = &own;
    callback.self = &own;
    _world->State().world.contactTest(&own, callback);
    own.setWorldTransform(standing);
    return !callback.penetrating;
}

bool CharacterMover::StandsOnEdge(Vec3 point, Vec3 normal) const {
    // A capsule meets the edge of a step with its round base, so the sweep's normal leans however flat the step
    // is. The surface just inside the edge, straight below, tells what it really stands on; an edge higher than a
    // step above where the move began is a wall's top, not a step.
    if (point.y > _standLimit) return false;
    const Vec3 inward = -SafeNormalize(Vec3{normal.x, 0.0f, normal.z});
    const Vec3 from = point + inward * (skinWidth + 0.01f) + kUp * 0.05f;
    const Vec3 to = from - kUp * 0.1f;
    GroundRayCallback callback(detail::ToBt(from), detail::ToBt(to));
    callback.filter.ignore = _object->object.get();
    _world->State().world.rayTest(callback.m_rayFromWorld, callback.m_rayToWorld, callback);
    return callback.hasHit() && Walkable(SafeNormalize(detail::FromBt(callback.m_hitNormalWorld)));
}

float CharacterMover::SweepVertical(Vec3 position, float distance, bool up) {
    if (distance <= kTiny) return 0.0f;
    const Vec3 direction = up ? kUp : -kUp;
    SweepHit hit;
    if (!Sweep(position, position + direction * distance, hit)) return distance;
    Note(hit.collider, hit.point, hit.normal, position + direction * (hit.fraction * distance), true);
    return std::max(0.0f, hit.fraction * distance - skinWidth);
}

Vec3 CharacterMover::Slide(Vec3 position, Vec3 motion, bool downward, bool& landedWalkable, bool& landedSteep) {
    if (glm::length(motion) <= kTiny) return position;
    const Vec3 original = glm::normalize(motion);
    Vec3 target = position + motion;
    for (int i = 0; i < kMaxSlides; ++i) {
        const Vec3 delta = target - position;
        const float length = glm::length(delta);
        if (length <= kTiny) break;
        const Vec3 direction = delta / length;
        SweepHit hit;
        if (!Sweep(position, target, hit)) {
            position = target;
            break;
        }
        const Vec3 contact = position + direction * (hit.fraction * length);
        Note(hit.collider, hit.point, hit.normal, contact, true);
        const bool walkable = Walkable(hit.normal) || (downward && StandsOnEdge(hit.point, hit.normal));
        if (downward && walkable) {
            // Standing ground: stop a skin above it, straight up, so that resting on a slope never creeps.
            position += direction * std::max(0.0f, hit.fraction * length - skinWidth);
            landedWalkable = true;
            break;
        }
        if (downward) landedSteep = true;
        // Keep a skin off the surface, then slide along what is left of the motion.
        position = contact + hit.normal * skinWidth;
        Vec3 plane = hit.normal;
        if (!downward && !walkable) {
            // Sideways, anything too steep to stand on is a wall: no climbing it by sliding.
            plane.y = 0.0f;
            plane = SafeNormalize(plane);
            if (plane == Vec3{0.0f}) break;
        }
        Vec3 remaining = target - position;
        remaining -= plane * glm::dot(remaining, plane);
        if (glm::dot(remaining, original) <= kTiny) break;
        target = position + remaining;
    }
    return position;
}

}  // namespace engine
