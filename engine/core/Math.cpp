// SPDX-License-Identifier: MIT
#include "engine/core/Math.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Converts rotations between Euler angles, axis and angle, directions and quaternions, measures
// angles, and steps values toward a target. Angles go in and come out in degrees and are radians
// only inside the glm calls. The product here applies z first and y last; ToEulerDegrees reads its
// matrix on that same order, so the two must change together. Near-zero lengths and spans are
// caught before a division, which would otherwise spread NaN.
Quat EulerDegrees(Vec3 degrees) {
    const Quat qx = glm::angleAxis(degrees.x * kDeg2Rad, kRight);
    const Quat qy = glm::angleAxis(degrees.y * kDeg2Rad, kUp);
    const Quat qz = glm::angleAxis(degrees.z * kDeg2Rad, kForward);
    return qy * qx * qz;
}

namespace {
float Wrap360(float degrees) {
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped < 0.0f) wrapped += 360.0f;
    // A tiny negative angle lands just under 360 after the addition: -0.00005 would read as about
    // 359.99995, so it snaps to 0.
    if (wrapped >= 360.0f - 1e-4f) wrapped = 0.0f;
    return wrapped;
}
}  // namespace

Vec3 ToEulerDegrees(const Quat& q) {
    // Rotation matrix of y * x * z; x (pitch) comes from the forward axis' height.
    const Mat4 m = glm::mat4_cast(glm::normalize(q));
    // Turning about +x by a positive angle tips the forward axis down, hence the minus. Rounding
    // can carry the value slightly past 1, where asin gives NaN.
    const float sinPitch = std::clamp(-m[2][1], -1.0f, 1.0f);
    float pitch = std::asin(sinPitch);
    float yaw;
    float roll;
    // Past about 89.2 degrees of pitch, forward has almost no horizontal part, so the atan2 inputs
    // below shrink toward zero and yaw becomes noise.
    if (std::abs(sinPitch) < 0.9999f) {
        yaw = std::atan2(m[2][0], m[2][2]);
        roll = std::atan2(m[0][1], m[1][1]);
    } else {
        // Looking straight up or down: roll folds into yaw.
        yaw = std::atan2(-m[0][2], m[0][0]);
        roll = 0.0f;
    }
    return {Wrap360(pitch * kRad2Deg), Wrap360(yaw * kRad2Deg), Wrap360(roll * kRad2Deg)};
}

Quat AngleAxis(float degrees, Vec3 axis) {
    const Vec3 unit = SafeNormalize(axis);
    if (unit == Vec3{0.0f}) return kIdentity;
    return glm::angleAxis(degrees * kDeg2Rad, unit);
}

Quat LookRotation(Vec3 forward, Vec3 up) {
    const Vec3 f = SafeNormalize(forward);
    if (f == Vec3{0.0f}) return kIdentity;
    Vec3 r = glm::cross(up, f);
    // A zero `up` also ends here, since its cross product is zero too.
    if (glm::length(r) < 1e-6f) {
        // Forward parallel to up: pick any right that is perpendicular.
        r = glm::cross(std::abs(f.y) < 0.99f ? kUp : kForward, f);
    }
    r = glm::normalize(r);
    const Vec3 u = glm::cross(f, r);
    glm::mat3 basis;
    basis[0] = r;
    basis[1] = u;
    basis[2] = f;
    return glm::normalize(glm::quat_cast(basis));
}

float AngleBetween(const Quat& a, const Quat& b) {
    // q and -q are the same rotation; without abs such a pair would read as 360 degrees apart
    // instead of 0.
    const float d = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
    return 2.0f * std::acos(d) * kRad2Deg;
}

float AngleBetween(Vec3 a, Vec3 b) {
    const float la = glm::length(a);
    const float lb = glm::length(b);
    if (la < 1e-9f || lb < 1e-9f) return 0.0f;
    return std::acos(std::clamp(glm::dot(a, b) / (la * lb), -1.0f, 1.0f)) * kRad2Deg;
}

float SignedAngle(Vec3 from, Vec3 to, Vec3 axis) {
    const float unsignedAngle = AngleBetween(from, to);
    // The axis only picks the sign: from +z to +x about +y gives +90, the reverse -90. Parallel
    // vectors count as positive.
    const float sign = glm::dot(axis, glm::cross(from, to)) < 0.0f ? -1.0f : 1.0f;
    return unsignedAngle * sign;
}

Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
    const float angle = AngleBetween(from, to);
    // Also keeps the division below away from zero. With 90 degrees to go and a limit of 30, t is
    // 1/3.
    if (angle < 1e-4f) return to;
    const float t = std::min(1.0f, maxDegrees / angle);
    return glm::slerp(from, to, t);
}

Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDistance) {
    const Vec3 delta = target - current;
    const float distance = glm::length(delta);
    // Returning the target itself prevents overshoot and lets callers compare for arrival exactly.
    if (distance <= maxDistance || distance < 1e-9f) return target;
    return current + delta / distance * maxDistance;
}

float MoveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

float Clamp01(float value) { return std::clamp(value, 0.0f, 1.0f); }

float InverseLerp(float a, float b, float value) {
    // An empty range has no position in it and gives 0. A reversed one works: a = 10, b = 0, value
    // = 2.5 gives 0.75.
    if (std::abs(b - a) < 1e-12f) return 0.0f;
    return Clamp01((value - a) / (b - a));
}

Vec3 SafeNormalize(Vec3 v) {
    const float length = glm::length(v);
    if (length < 1e-9f) return Vec3{0.0f};
    return v / length;
}

}  // namespace engine
