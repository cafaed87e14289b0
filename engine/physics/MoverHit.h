// SPDX-License-Identifier: MIT
#pragma once
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class CharacterMover;
class Collider;
class Node;

// One collider a character move touched, sent to the components of the mover's node (OnMoverHit) at the end of
// that move: one per collider per move.
struct MoverHit {
    Ref<CharacterMover> mover;   // the mover that moved
    Ref<Collider> collider;      // the collider touched
    Ref<Node> node;              // the object it belongs to: its rigid body's node, else the collider's own
    Vec3 point{0.0f};            // world point of the first touch during the move
    Vec3 normal{0.0f, 1.0f, 0.0f};  // surface normal there, unit, pointing toward the mover
    Vec3 moveDirection{0.0f};    // unit direction of the whole requested motion (zero for none)
    float moveLength = 0.0f;     // length of the whole requested motion, world units
};

}  // namespace engine
