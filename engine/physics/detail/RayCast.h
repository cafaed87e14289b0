// SPDX-License-Identifier: MIT
#pragma once
#include <btBulletCollisionCommon.h>

namespace engine::detail {

// Bullet's world ray test (the broadphase tree walk and each candidate's narrow test, reported to `callback`
// exactly as btCollisionWorld::rayTest reports), with a direct test for box shapes: a box is hit where the ray
// enters it (Bullet's slab test, btRayAabb, in the box's own frame) instead of by the general convex cast, which
// costs several times more. As with the convex cast, a ray that starts inside a box does not hit that box.
void CastRay(btCollisionWorld& world, const btVector3& from, const btVector3& to,
             btCollisionWorld::RayResultCallback& callback);

}  // namespace engine::detail
