// SPDX-License-Identifier: MIT
#pragma once
#include <optional>

#include "engine/core/Math.h"

namespace engine {

class Collider;

// How far a world point is from a collider's shape, in world units: negative inside it, and the way out of
// it (a unit world direction from the shape's surface toward the point). Works whether the collider is on or
// off, in the world or not, from its node's current pose. Boxes, spheres and capsules; nothing for a mesh
// or a mover. The node's scale is taken as uniform (its largest axis).
struct ShapeDistance {
    float distance = 0.0f;
    Vec3 outward{0.0f, 1.0f, 0.0f};
};
std::optional<ShapeDistance> DistanceToShape(const Collider& collider, Vec3 point);

}  // namespace engine
