// SPDX-License-Identifier: MIT
#pragma once
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class Collider;
class Node;

// What a component's OnContactBegin receives: one collider of its node (or of its rigid body) started touching
// another. Sent after the physics step to both sides, once per touching pair until the two separate again.
struct Contact {
    Ref<Collider> collider;       // this side's collider
    Ref<Collider> otherCollider;  // the collider touched
    Ref<Node> otherNode;          // the object the other collider belongs to: its rigid body's node, else its own
    std::string otherTag;         // that object's tag, as it was at the contact
    Vec3 point{0.0f};             // a world point of the contact
    Vec3 normal{0.0f, 1.0f, 0.0f};  // unit, world space, pointing from the other collider toward this one
    float relativeSpeed = 0.0f;   // speed of the two surfaces at the point just before the step, units per second
    bool isTrigger = false;       // one of the two is a trigger: an overlap began, nothing collided
};

}  // namespace engine
