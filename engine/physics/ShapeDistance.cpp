// SPDX-License-Identifier: MIT
#include "engine/physics/ShapeDistance.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Node.h"

namespace engine {
namespace {
// Finds the signed distance and outward direction from a collider's surface to a world point. The
// point is moved into the shape's frame and divided by the largest scale, solved there as a box or
// a sphere, then the distance is scaled back and the direction rotated back. A capsule is solved
// as a sphere round the nearest point of its inner segment.
constexpr float kTiny = 1e-6f;

// Distance to a sphere of `radius` round `centre`, in the shape's own frame.
ShapeDistance Round(Vec3 p, Vec3 centre, float radius) {
    const Vec3 d = p - centre;
    const float length = glm::length(d);
    // At the centre no direction stands out, so up is used and the division by zero avoided.
    return {length - radius, length > kTiny ? d / length : Vec3{0.0f, 1.0f, 0.0f}};
}

ShapeDistance Box(Vec3 p, Vec3 centre, Vec3 half) {
    const Vec3 q = p - centre;
    const Vec3 over = glm::abs(q) - half;
    const Vec3 outside = glm::max(over, Vec3{0.0f});
    const float length = glm::length(outside);
    // The absolute value folded all corners into one, and sign(q) restores the side. With half 1
    // and q = (-3, 0, 0), the distance is 2 and the direction -x.
    if (length > 0.0f) return {length, glm::sign(q) * outside / length};
    // Inside: the way out is through the nearest face.
    int axis = 0;
    for (int i = 1; i < 3; ++i) {
        // Inside, every entry is zero or negative, and the largest is the nearest face: -0.2 beats
        // -0.9.
        if (over[i] > over[axis]) axis = i;
    }
    Vec3 out{0.0f};
    out[axis] = q[axis] < 0.0f ? -1.0f : 1.0f;
    return {over[axis], out};
}
}  // namespace

std::optional<ShapeDistance> DistanceToShape(const Collider& collider, Vec3 point) {
    const Transform& transform = collider.GetNode().GetTransform();
    const Vec3 scale = glm::abs(transform.LossyScale());
    // The floor of kTiny keeps the divisions finite for a node scaled to zero.
    const float s = std::max({scale.x, scale.y, scale.z, kTiny});
    // The shape's frame is the node's, its scale taken out.
    const Vec3 p = glm::inverse(transform.Rotation()) * (point - transform.Position()) / s;
    const Vec3 c = collider.center * (scale / s);
    ShapeDistance found;
    if (const auto* box = dynamic_cast<const BoxCollider*>(&collider)) {
        found = Box(p, c, 0.5f * box->size * (scale / s));
    } else if (const auto* sphere = dynamic_cast<const SphereCollider*>(&collider)) {
        found = Round(p, c, sphere->radius);
    } else if (const auto* capsule = dynamic_cast<const CapsuleCollider*>(&collider)) {
        Vec3 axis{0.0f};
        axis[static_cast<int>(capsule->direction)] = 1.0f;
        // Height includes both caps: height 2 and radius 0.5 reach 0.5 each way. A height below
        // the diameter gives 0, a plain sphere.
        const float reach = std::max(0.0f, 0.5f * capsule->height - capsule->radius);
        const float along = std::clamp(glm::dot(p - c, axis), -reach, reach);
        found = Round(p, c + axis * along, capsule->radius);
    } else {
        return std::nullopt;
    }
    found.distance *= s;
    found.outward = transform.Rotation() * found.outward;
    return found;
}

}  // namespace engine
