// SPDX-License-Identifier: MIT
#pragma once
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class Collider;
class Node;
class RigidBody;

// The result of a ray cast or a sweep against the physics world.
struct RaycastHit {
    Vec3 point{0.0f};            // world point where the ray met the collider
    Vec3 normal{0.0f, 1.0f, 0.0f};  // unit surface normal at that point, facing the ray
    float distance = 0.0f;       // from the ray's origin to the point, world units
    Ref<Collider> collider;      // the collider hit
    Ref<RigidBody> rigidBody;    // its rigid body, empty for a static collider
    Ref<Node> node;              // the object hit: the rigid body's node when there is one, else the collider's
};

// Whether a query sees trigger colliders.
enum class QueryTriggers {
    UseGlobal,  // as Physics::queriesHitTriggers says
    Ignore,
    Collide,
};

}  // namespace engine
