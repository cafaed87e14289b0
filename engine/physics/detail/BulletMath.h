// SPDX-License-Identifier: MIT
#pragma once
#include <btBulletDynamicsCommon.h>

#include "engine/core/Math.h"

// Conversions between the engine's GLM types and Bullet's, for the physics module's sources only.
namespace engine::detail {

inline btVector3 ToBt(Vec3 v) { return {v.x, v.y, v.z}; }
inline Vec3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
inline Quat FromBt(const btQuaternion& q) { return Quat{q.w(), q.x(), q.y(), q.z()}; }
inline btTransform ToBt(Vec3 position, const Quat& rotation) { return btTransform(ToBt(rotation), ToBt(position)); }

}  // namespace engine::detail
