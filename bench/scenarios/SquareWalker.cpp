// SPDX-License-Identifier: MIT
#include "bench/scenarios/SquareWalker.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/physics/CharacterMover.h"
#include "engine/scene/FieldTable.h"
#include "engine/scene/Node.h"

namespace scenarios {

using engine::Vec3;

// Drives a character mover round a closed loop of corners under gravity and records how the moves
// went. OnStart looks up the mover on the node, and OnUpdate does nothing without it or with fewer
// than two corners. Each update chooses the corner, adds gravity to the fall speed, moves, and
// then reads the position again, so the figures show where the node really ended and not what the
// velocity asked for.
const engine::FieldTable& SquareWalker::Fields() {
    static const engine::FieldTable table = engine::FieldTable::Of<SquareWalker>()
                                                .Config("corners", &SquareWalker::corners)
                                                .Config("speed", &SquareWalker::speed)
                                                .Config("gravity", &SquareWalker::gravity)
                                                .Config("reach", &SquareWalker::reach)
                                                .State("cornersReached", &SquareWalker::cornersReached)
                                                .State("ungroundedMoves", &SquareWalker::ungroundedMoves)
                                                .State("travelled", &SquareWalker::travelled)
                                                .State("lowestY", &SquareWalker::lowestY)
                                                .State("highestY", &SquareWalker::highestY)
                                                .Build();
    return table;
}

void SquareWalker::OnStart() {
    _mover = GetComponent<engine::CharacterMover>();
}

void SquareWalker::OnUpdate() {
    if (!_mover || corners.size() < 2) return;
    engine::Transform& transform = GetTransform();
    const Vec3 start = transform.Position();
    Vec3 toCorner = corners[_target] - start;
    toCorner.y = 0.0f;
    // At most one corner is counted per update. The direction is then taken afresh, or this move
    // would still head for the corner just reached.
    if (glm::length(toCorner) < reach) {
        ++cornersReached;
        _target = (_target + 1) % corners.size();
        toCorner = corners[_target] - start;
        toCorner.y = 0.0f;
    }
    const float dt = engine::Time::DeltaTime();
    // Gravity is added before the move, so a standing walker is still pressed down: 9.8 / 60 is
    // about 0.16 m/s, or 0.003 m in one tick.
    _verticalSpeed -= gravity * dt;
    const Vec3 velocity = engine::SafeNormalize(toCorner) * speed + Vec3{0.0f, _verticalSpeed, 0.0f};
    const engine::MoverFlags touched = _mover->Move(velocity * dt);
    // Standing on the ground ends the fall; a ceiling ends a rise.
    if (_mover->IsGrounded() || (engine::Has(touched, engine::MoverFlags::Above) && _verticalSpeed > 0.0f)) {
        // Without this the fall speed would keep growing while the walker stands, and it would
        // drop off an edge at that speed. The test for a positive speed keeps a ceiling contact
        // from cancelling a fall.
        _verticalSpeed = 0.0f;
    }

    const Vec3 end = transform.Position();
    travelled += glm::length(Vec3{end.x - start.x, 0.0f, end.z - start.z});
    if (!_mover->IsGrounded()) ++ungroundedMoves;
    lowestY = std::min(lowestY, end.y);
    highestY = std::max(highestY, end.y);
}

}  // namespace scenarios
