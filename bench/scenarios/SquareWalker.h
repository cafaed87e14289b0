// SPDX-License-Identifier: MIT
#pragma once
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {
class CharacterMover;
class FieldTable;
}  // namespace engine

namespace scenarios {

// Walks its node's CharacterMover round a loop of corners on the ground: each update the velocity heads for
// the next corner at `speed` (a corner within `reach` horizontally counts and the next is taken), gravity is
// added to it, and the mover is moved by velocity x frame time. What the move did (how far, whether it stood on
// the ground, how high) is kept for the level's checks.
class SquareWalker final : public engine::Component {
public:
    std::vector<engine::Vec3> corners;  // the loop, walked in order (y ignored)
    float speed = 1.5f;                 // metres per second, horizontally
    float gravity = 9.8f;               // metres per second squared, downward
    float reach = 0.1f;                 // a corner this near horizontally counts as reached, metres
    int cornersReached = 0;             // corners counted so far
    int ungroundedMoves = 0;            // moves that did not end on the ground
    float travelled = 0.0f;             // horizontal distance moved, metres
    float lowestY = 1e9f;               // lowest node height after a move, metres
    float highestY = -1e9f;             // highest node height after a move, metres

    static const engine::FieldTable& Fields();

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    engine::CharacterMover* _mover = nullptr;  // on the same node
    std::size_t _target = 1;                   // the corner headed for
    float _verticalSpeed = 0.0f;               // metres per second, up positive
};

}  // namespace scenarios
