// SPDX-License-Identifier: MIT
#include "engine/physics/CharacterMover.h"

#include <btBulletCollisionCommon.h>

#include "engine/core/Time.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/detail/CapsuleTriangles.h"
#include "engine/physics/detail/PhysicsObject.h"
#include "engine/physics/detail/WorldState.h"
#include "engine/scene/FieldTable.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace engine {

// Moves an upright capsule by sweeps and reports what it met. Move works on the capsule's centre:
// it recovers from overlaps, sweeps up, across and down, then writes the result back to the node
// and to the Bullet object. Along the way Note gathers touches and side flags, and Dispatch hands
// the touches to the node's components once the new state is stored. The sizes Note and Move rely
// on are cached by BuildShape, so the shape must be built before a move.
CharacterMover::CharacterMover() {
    _touches.reserve(8);
}

CharacterMover::~CharacterMover() = default;

const FieldTable& CharacterMover::Fields() {
    // The table does not inherit Collider's, so the centre is listed here through accessors, and
    // isTrigger, friction and bounciness are not among the mover's fields.
    static const FieldTable table =
        FieldTable::Of<CharacterMover>()
            .Config("height", &CharacterMover::height)
            .Unit("units")
            .AtLeast(0.0)
            .Config("radius", &CharacterMover::radius)
            .Unit("units")
            .AtLeast(0.0)
            .Property<Vec3>(
                "center", [](const CharacterMover& m) { return m.center; },
                [](CharacterMover& m, const Vec3& value) { m.center = value; })
            .Unit("units")
            .Config("stepOffset", &CharacterMover::stepOffset)
            .Unit("units")
            .AtLeast(0.0)
            .Config("slopeLimit", &CharacterMover::slopeLimit)
            .Unit("degrees")
            .Range(0.0, 90.0)
            .Config("skinWidth", &CharacterMover::skinWidth)
            .Unit("units")
            .AtLeast(0.0)
            .Config("minMoveDistance", &CharacterMover::minMoveDistance)
            .Unit("units")
            .AtLeast(0.0)
            .Property<Vec3>(
                "velocity", [](const CharacterMover& m) { return m.Velocity(); }, nullptr)
            .Unit("units/s")
            .Property<bool>(
                "isGrounded", [](const CharacterMover& m) { return m.IsGrounded(); }, nullptr)
            .Property<bool>(
                "outOfWorld", [](const CharacterMover& m) { return m.IsOutOfWorld(); }, nullptr)
            .Build();
    return table;
}

std::unique_ptr<btCollisionShape> CharacterMover::BuildShape(Vec3 scale) {
    const Vec3 s = glm::abs(scale);
    _radius = radius * std::max(s.x, s.z);
    // The half height is never less than the radius, which keeps the cylinder length from going
    // negative: height 0.6 with radius 0.5 gives 0.5, a sphere.
    _halfHeight = std::max(height * s.y * 0.5f, _radius);
    const float cylinder = 2.0f * (_halfHeight - _radius);
    // Two capsules of the same size: ownership of one passes to the caller, and the mover keeps
    // the other for its sweeps.
    _sweepShape = std::make_unique<btCapsuleShape>(_radius, cylinder);
    return std::make_unique<btCapsuleShape>(_radius, cylinder);
}

void CharacterMover::AppendTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const {
    detail::AppendCapsuleTriangles(glm::translate(Mat4{1.0f}, CenterOf(GetTransform().Position())), radius,
                                   height, vertices, indices);
}

Vec3 CharacterMover::CenterOf(Vec3 nodePosition) const {
    // The node's rotation turns the centre offset only; the capsule itself stays upright.
    return nodePosition + GetTransform().Rotation() * (center * GetTransform().LossyScale());
}

bool CharacterMover::Walkable(Vec3 normal) const {
    // The small tolerance lets a slope exactly at the limit pass despite rounding: 45 degrees
    // needs a normal.y of about 0.7070.
    return normal.y >= std::cos(slopeLimit * kDeg2Rad) - 1e-4f;
}

void CharacterMover::Note(Collider* collider, Vec3 point, Vec3 normal, Vec3 capsuleCenter, bool flags) {
    // Which part of the capsule met it: the lower cap, the upper cap or the side between.
    const float cylinderHalf = _halfHeight - _radius;
    // Recover passes false, so what merely lies within the skin is reported as a hit but sets no
    // side flag.
    if (flags) {
        // With half height 1 and radius 0.5, a point more than 0.5 below the centre counts as
        // Below.
        if (point.y < capsuleCenter.y - cylinderHalf) {
            _moveFlags = _moveFlags | MoverFlags::Below;
        } else if (point.y > capsuleCenter.y + cylinderHalf) {
            _moveFlags = _moveFlags | MoverFlags::Above;
        } else {
            _moveFlags = _moveFlags | MoverFlags::Sides;
        }
    }
    for (const Touch& touch : _touches) {
        if (touch.collider == collider) return;
    }
    _touches.push_back({collider, point, normal});
}

MoverFlags CharacterMover::Move(Vec3 motion) {
    // Refusing a nested move protects _touches, which Dispatch is still walking when a hit handler
    // runs.
    if (!IsLive() || !_world || _moving) return MoverFlags::None;
    _world->Refresh();
    if (!_object) return MoverFlags::None;
    Transform& transform = GetTransform();
    if (_outOfWorld) {
        if (_world->IsBelowWorld(transform.Position().y)) {
            _velocity = Vec3{0.0f};
            _flags = MoverFlags::None;
            _grounded = false;
            return _flags;
        }
        _outOfWorld = false;
    }
    _moving = true;
    _touches.clear();
    _moveFlags = MoverFlags::None;

    // Taken before Recover, so the velocity below includes any push-out.
    const Vec3 start = CenterOf(transform.Position());
    // This is still the previous move's result, since _grounded is not stored until the sweeps are
    // done.
    const bool wasGrounded = IsGrounded();
    Vec3 position = Recover(start);
    bool grounded = false;
    // Foot height plus one step and the skin: centre y 1, half height 1, step 0.3 and skin 0.02
    // give 0.32.
    _standLimit = position.y - _halfHeight + stepOffset + skinWidth;

    if (glm::length(motion) >= minMoveDistance) {
        const Vec3 horizontal{motion.x, 0.0f, motion.z};
        const float rise = std::max(motion.y, 0.0f);
        const float fall = std::max(-motion.y, 0.0f);
        const bool stepping = wasGrounded && stepOffset > 0.0f && glm::length(horizontal) > 1e-6f;
        const float wantedStep = stepping ? stepOffset : 0.0f;

        // Up (the step's lift and any rise), across (sliding), then down (the lift back and any fall).
        const float lifted = SweepVertical(position, wantedStep + rise, true);
        // Only the step's share of the lift is given back on the way down. With a step of 0.3 and
        // a rise of 0.2, a ceiling that stops the lift at 0.4 gives step = 0.3, and 0.1 remains as
        // rise.
        const float step = std::min(wantedStep, lifted);
        Vec3 moved = position + Vec3{0.0f, lifted, 0.0f};
        bool walkable = false;
        bool steep = false;
        moved = Slide(moved, horizontal, false, walkable, steep);
        if (step + fall > 0.0f) moved = Slide(moved, Vec3{0.0f, -(step + fall), 0.0f}, true, walkable, steep);

        // A step that lands on a slope too steep to stand on is not taken: the move goes again on the level.
        if (step > 0.0f && steep && !walkable) {
            // Lifted minus step keeps just the rise. Touches and side flags from the abandoned try
            // stay recorded.
            moved = position + Vec3{0.0f, lifted - step, 0.0f};
            walkable = steep = false;
            moved = Slide(moved, horizontal, false, walkable, steep);
            if (fall > 0.0f) moved = Slide(moved, Vec3{0.0f, -fall, 0.0f}, true, walkable, steep);
        }
        position = moved;
        // Only a downward pass can set walkable, so a move with neither step nor fall, zero motion
        // included, ends ungrounded.
        grounded = walkable;
    }

    // The inverse of CenterOf; the two must change together.
    transform.SetPosition(position - transform.Rotation() * (center * transform.LossyScale()));
    detail::PhysicsObject& object = *_object;
    // Recover left the Bullet object at a trial position, so the final pose is written here, and
    // updateSingleAabb then refreshes its broadphase box for later queries.
    object.object->setWorldTransform(object.NodeToWorld());
    object.object->setInterpolationWorldTransform(object.object->getWorldTransform());
    object.syncedPosition = transform.Position();
    object.syncedRotation = transform.Rotation();
    _world->State().world.updateSingleAabb(object.object.get());

    const float dt = Time::DeltaTime();
    // A frame time of zero yields zero velocity rather than a division by zero.
    _velocity = dt > 0.0f ? (position - start) / dt : Vec3{0.0f};
    _flags = _moveFlags;
    _grounded = grounded;
    if (_world->IsBelowWorld(transform.Position().y)) {
        _outOfWorld = true;
        // The flag is not cleared when the mover returns above the floor, so a later fall is not
        // logged again.
        if (!_fallReported) {
            _fallReported = true;
            PhysicsWorld::ReportFall(GetNode(), transform.Position().y);
        }
    }
    // Runs after the results are stored, so handlers read this move's velocity, flags and
    // grounding.
    Dispatch(motion);
    _moving = false;
    return _flags;
}

void CharacterMover::Dispatch(Vec3 motion) {
    if (_touches.empty()) return;
    MoverHit hit;
    hit.mover = this;
    // Recover can note touches even when the motion is zero, which a plain normalize could not
    // handle.
    hit.moveDirection = SafeNormalize(motion);
    hit.moveLength = glm::length(motion);
    Scene& scene = GetScene();
    Node& node = GetNode();
    for (const Touch& touch : _touches) {
        hit.collider = touch.collider;
        hit.node = &touch.collider->OwnerNode();
        hit.point = touch.point;
        hit.normal = touch.normal;
        scene.DispatchMoverHit(node, hit);
        // A handler may have disabled the mover; the remaining touches are then dropped.
        if (!IsLive()) break;
    }
}

}  // namespace engine
