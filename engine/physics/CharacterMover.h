// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/MoverHit.h"

class btCapsuleShape;

namespace engine {

// Which sides of the capsule a move touched something on.
enum class MoverFlags : std::uint8_t {
    None = 0,
    Sides = 1 << 0,  // something beside the capsule (walls, steep slopes)
    Above = 1 << 1,  // something over its top (a ceiling, a table top)
    Below = 1 << 2,  // something under its base (the floor, a walkable slope)
};
inline MoverFlags operator|(MoverFlags a, MoverFlags b) {
    return static_cast<MoverFlags>(static_cast<std::uint8_t>(a) | static_cast<std::uint8_t>(b));
}
inline bool Has(MoverFlags flags, MoverFlags bit) {
    return (static_cast<std::uint8_t>(flags) & static_cast<std::uint8_t>(bit)) != 0;
}

// An upright capsule that walks, climbs and falls by code, not by the simulation: Move() sweeps it through
// the world and slides it along what it meets (collide and slide). It climbs steps up to `stepOffset`, stands
// on slopes up to `slopeLimit` and slides down steeper ones, and keeps `skinWidth` clear of every surface.
// Each move tells the components of its node, once per collider touched (OnMoverHit). Rigid bodies and rays
// meet the capsule as a collider; a disabled mover collides with nothing and Move does nothing.
//
// A move that ends below the world's kill floor leaves the mover held there: later moves do nothing (no
// motion, no velocity) until code puts its node back above the floor; its first fall is logged.
class CharacterMover final : public Collider {
public:
    float height = 2.0f;  // end to end, caps included
    float radius = 0.5f;
    float stepOffset = 0.3f;       // highest step it climbs
    float slopeLimit = 45.0f;      // steepest slope it stands on
    float skinWidth = 0.02f;       // gap kept from surfaces
    float minMoveDistance = 0.0f;  // a smaller motion is not made

    CharacterMover();
    ~CharacterMover() override;

    static const FieldTable& Fields();

    // Moves the node by `motion` (world units) with collision; returns what the capsule touched.
    MoverFlags Move(Vec3 motion);
    // Whether the capsule would stand free with its node at `nodePosition` (world): nothing it collides with
    // overlaps it there. The mover stays where it is; a mover that is not live fits nowhere.
    bool FitsAt(Vec3 nodePosition);
    // Velocity of the last move: the distance actually moved over that frame's time, units per second.
    Vec3 Velocity() const { return _velocity; }
    // The last move ended standing on ground within the slope limit (a steeper slope only slides it down).
    bool IsGrounded() const { return _grounded; }
    MoverFlags CollisionFlags() const { return _flags; }
    // Fell below the kill floor and is held there (see above).
    bool IsOutOfWorld() const { return _outOfWorld; }

    void AppendTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const override;
    std::unique_ptr<btCollisionShape> BuildShape(Vec3 scale) override;
    bool IsMover() const override { return true; }

private:
    struct SweepHit;
    struct Touch {
        Collider* collider;  // touched this move
        Vec3 point;          // first touch point
        Vec3 normal;         // first touch normal
    };

    // The capsule centre for a node position, and back.
    Vec3 CenterOf(Vec3 nodePosition) const;
    // Sweeps from `from` to `to` (capsule centres); false when nothing is in the way.
    bool Sweep(Vec3 from, Vec3 to, SweepHit& hit) const;
    // Pushes the capsule out of what it overlaps and notes what lies within the skin.
    Vec3 Recover(Vec3 position);
    // Collide and slide along `motion`; `downward` marks the downward pass (walkable ground stops it).
    Vec3 Slide(Vec3 position, Vec3 motion, bool downward, bool& landedWalkable, bool& landedSteep);
    // Sweeps straight up or down by at most `distance`, returning how far it got.
    float SweepVertical(Vec3 position, float distance, bool up);
    // Records a touched collider once per move; `flags` also sets the side it was met on.
    void Note(Collider* collider, Vec3 point, Vec3 normal, Vec3 center, bool flags);
    void Dispatch(Vec3 motion);
    bool Walkable(Vec3 normal) const;
    // Whether a steep-looking touch of the base is the edge of walkable ground (a step's rim).
    bool StandsOnEdge(Vec3 point, Vec3 normal) const;

    std::unique_ptr<btCapsuleShape> _sweepShape;  // the capsule used for sweeps, shrunk by the skin
    Vec3 _velocity{0.0f};                         // of the last move, units per second
    MoverFlags _flags = MoverFlags::None;         // of the last move
    MoverFlags _moveFlags = MoverFlags::None;     // collected during the current move
    bool _grounded = false;                       // the last move ended on walkable ground
    float _standLimit = 0.0f;                     // highest edge the current move may step onto, world y
    std::vector<Touch> _touches;                  // colliders touched during the current move (kept, reused)
    float _halfHeight = 1.0f;                     // half the capsule's height as built, scale included
    float _radius = 0.5f;                         // radius as built, scale included
    bool _moving = false;                         // inside Move (a hit handler that moves again is refused)
    bool _outOfWorld = false;                     // held below the kill floor
    bool _fallReported = false;                   // its fall out of the world is in the log
};

}  // namespace engine
