// SPDX-License-Identifier: MIT
#include "engine/physics/detail/RayCast.h"

#include <LinearMath/btAabbUtil2.h>

namespace engine::detail {

namespace {

// The broadphase's candidates along one ray, each tested as btCollisionWorld's own ray callback does.
struct RayWalk final : btBroadphaseRayCallback {
    btVector3 from;
    btVector3 to;
    btTransform fromTransform;
    btTransform toTransform;
    btCollisionWorld::RayResultCallback* result = nullptr;

    RayWalk(const btVector3& rayFrom, const btVector3& rayTo, btCollisionWorld::RayResultCallback& callback)
        : from(rayFrom), to(rayTo), result(&callback) {
        fromTransform.setIdentity();
        fromTransform.setOrigin(from);
        toTransform.setIdentity();
        toTransform.setOrigin(to);
        btVector3 direction = to - from;
        direction.normalize();
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] = direction[i] == 0.0f ? btScalar(BT_LARGE_FLOAT) : 1.0f / direction[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0.0f;
        }
        m_lambda_max = direction.dot(to - from);
    }

    bool process(const btBroadphaseProxy* proxy) override {
        if (result->m_closestHitFraction == 0.0f) return false;  // nothing can be nearer than the origin
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (!result->needsCollision(object->getBroadphaseHandle())) return true;
        const btCollisionShape* shape = object->getCollisionShape();
        if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
            TestBox(*object, static_cast<const btBoxShape&>(*shape));
        } else {
            btCollisionWorld::rayTestSingle(fromTransform, toTransform, object, shape, object->getWorldTransform(),
                                            *result);
        }
        return true;
    }

    void TestBox(const btCollisionObject& object, const btBoxShape& box) const {
        const btTransform& pose = object.getWorldTransform();
        const btTransform toLocal = pose.inverse();
        const btVector3 localFrom = toLocal(from);
        const btVector3 localTo = toLocal(to);
        const btVector3 half = box.getHalfExtentsWithMargin();
        // From inside the box there is no surface to meet on the way out, as with the convex cast.
        if (btOutcode(localFrom, half) == 0) return;
        btScalar fraction = result->m_closestHitFraction;
        btVector3 localNormal(0, 0, 0);
        if (!btRayAabb(localFrom, localTo, -half, half, fraction, localNormal)) return;
        if (fraction >= result->m_closestHitFraction) return;
        // btRayAabb names the face by the axis pointing into the box; the surface faces the other way.
        btCollisionWorld::LocalRayResult hit(&object, nullptr, pose.getBasis() * -localNormal, fraction);
        result->addSingleResult(hit, true);
    }
};

}  // namespace

void CastRay(btCollisionWorld& world, const btVector3& from, const btVector3& to,
             btCollisionWorld::RayResultCallback& callback) {
    RayWalk walk(from, to, callback);
    world.getBroadphase()->rayTest(from, to, walk);
}

}  // namespace engine::detail
