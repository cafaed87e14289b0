// SPDX-License-Identifier: MIT
#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;
using Color = glm::vec4;  // r, g, b, a in 0..1

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;

// World axes: +y up, forward is +z, right is +x (a left-handed view of the world, as the content is authored).
inline constexpr Vec3 kUp{0.0f, 1.0f, 0.0f};
inline constexpr Vec3 kForward{0.0f, 0.0f, 1.0f};
inline constexpr Vec3 kRight{1.0f, 0.0f, 0.0f};

inline const Quat kIdentity{1.0f, 0.0f, 0.0f, 0.0f};

// Euler angles in degrees, applied z, then x, then y (roll, pitch, yaw): yaw turns about +y.
Quat EulerDegrees(Vec3 degrees);
inline Quat EulerDegrees(float x, float y, float z) { return EulerDegrees(Vec3{x, y, z}); }
// Inverse of EulerDegrees, each angle in [0, 360).
Vec3 ToEulerDegrees(const Quat& rotation);
// A rotation of `degrees` about `axis` (need not be unit length).
Quat AngleAxis(float degrees, Vec3 axis);
// The rotation whose forward (+z) is `forward` and whose up is as close to `up` as possible.
// A zero forward gives the identity.
Quat LookRotation(Vec3 forward, Vec3 up = kUp);
// Turns `from` toward `to` by at most `maxDegrees`.
Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees);
// The angle between two rotations, in degrees.
float AngleBetween(const Quat& a, const Quat& b);
// The unsigned angle between two vectors, in degrees (0 when either is zero).
float AngleBetween(Vec3 a, Vec3 b);
// The signed angle from `from` to `to` about `axis`, in degrees.
float SignedAngle(Vec3 from, Vec3 to, Vec3 axis);
Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDistance);
float MoveTowards(float current, float target, float maxDelta);
float Clamp01(float value);
float InverseLerp(float a, float b, float value);
// Rounds `value` down to a whole number as a conversion to an integer would for positive values.
inline int TruncateToInt(float value) { return static_cast<int>(value); }
// Unit vector in the direction of v, or zero when v is (nearly) zero.
Vec3 SafeNormalize(Vec3 v);

}  // namespace engine
