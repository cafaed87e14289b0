// SPDX-License-Identifier: MIT
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/detail/BodyOrder.h"
#include "engine/physics/detail/WorldState.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace {

// Pairs take the mean of their two surfaces, so a bouncy ball bounces on a dead floor, less.
btScalar MeanFriction(const btCollisionObject* a, const btCollisionObject* b) {
    // Friction 0.2 against 0.8 gives 0.5, where Bullet's default product would give 0.16.
    return (a->getFriction() + b->getFriction()) * 0.5f;
}
btScalar MeanRestitution(const btCollisionObject* a, const btCollisionObject* b) {
    return (a->getRestitution() + b->getRestitution()) * 0.5f;
}

}  // namespace

namespace detail {

// Bullet's default filter pairs two objects only when each one's mask holds the other's group, so
// a group left out on either side blocks the pair. Static and trigger objects, for example, never
// pair, as neither lists the other.
int FilterMaskOf(int group) {
    switch (group) {
        case kGroupStatic:
        case kGroupKinematic:
            return kGroupDynamic | kGroupTrigger | kGroupMover;
        case kGroupTrigger:
            return kGroupDynamic | kGroupKinematic | kGroupMover;
        case kGroupMover:
            return kGroupDynamic | kGroupKinematic | kGroupTrigger | kGroupMover;
        default:
            return kGroupAll;
    }
}

// The offset is already scaled and only needs the node's rotation. AfterStep undoes this same sum,
// so the two must change together.
btTransform PhysicsObject::NodeToWorld() const {
    const Transform& t = node->GetTransform();
    const Quat rotation = t.Rotation();
    return ToBt(t.Position() + rotation * offset, rotation);
}

// Fills both outputs whether or not the node moved. Scale is not compared, so a change of scale
// alone does not count as a move.
bool PhysicsObject::NodeMoved(Vec3& position, Quat& rotation) const {
    const Transform& t = node->GetTransform();
    position = t.Position();
    rotation = t.Rotation();
    return position != syncedPosition || rotation != syncedRotation;
}

}  // namespace detail

PhysicsWorld::PhysicsWorld(Scene& scene)
    : _scene(&scene), _state(std::make_unique<detail::WorldState>()), _fixedStep(Time::kFixedStep) {
    // These two hooks are global to Bullet, so they apply to every world in the process.
    gCalculateCombinedFrictionCallback = &MeanFriction;
    gCalculateCombinedRestitutionCallback = &MeanRestitution;
    _state->world.setGravity(btVector3(0.0f, -9.81f, 0.0f));
    // Static objects are kept asleep and their bounds refreshed only when they move.
    _state->world.setForceUpdateAllAabbs(false);
    _state->queryObject.setCollisionShape(&_state->querySphere);
}

PhysicsWorld::~PhysicsWorld() {
    // Components normally leave before the world goes; whatever is still in it is taken out first.
    for (Joint* joint : std::vector<Joint*>(_state->joints)) Remove(*joint);
    // Walks a copy, because Remove erases from the list being read.
    for (RigidBody* body : std::vector<RigidBody*>(_state->bodies)) Remove(*body);
    for (Collider* collider : std::vector<Collider*>(_state->standalone)) Remove(*collider);
}

Vec3 PhysicsWorld::Gravity() const {
    return detail::FromBt(_state->world.getGravity());
}

void PhysicsWorld::SetGravity(Vec3 gravity) {
    _state->world.setGravity(detail::ToBt(gravity));
    for (RigidBody* body : _state->bodies) {
        if (body->_object) {
            auto* rb = btRigidBody::upcast(body->_object->object.get());
            // Bullet's own setGravity passes the new value to active bodies only and knows nothing
            // of useGravity, so each body is set here.
            rb->setGravity(body->useGravity ? detail::ToBt(gravity) : btVector3(0, 0, 0));
            // A sleeping body would otherwise stay at rest under the new gravity.
            rb->activate();
        }
    }
}

float PhysicsWorld::KillFloor() {
    if (_killFloor) return *_killFloor;
    // Must come before the flag is read, since building or removing a static collider is what sets
    // it. With the lowest static point at -3 the floor becomes -13.
    Refresh();
    if (_staticsChanged) {
        _autoKillFloor = LowestStatic() - kKillFloorDepth;
        _staticsChanged = false;
    }
    return _autoKillFloor;
}

void PhysicsWorld::SetKillFloor(float height) {
    _killFloor = height;
}

float PhysicsWorld::LowestStatic() const {
    float lowest = 0.0f;
    bool any = false;
    for (const Collider* collider : _state->standalone) {
        const detail::PhysicsObject& object = *collider->_object;
        // The standalone list also holds triggers and movers, which do not count as ground.
        if (object.group != detail::kGroupStatic) continue;
        btVector3 low;
        btVector3 high;
        object.object->getCollisionShape()->getAabb(object.object->getWorldTransform(), low, high);
        // The first collider replaces the starting 0, so a level whose lowest point is 5 gives 5.
        lowest = any ? std::min(lowest, low.y()) : low.y();
        any = true;
    }
    return lowest;
}

void PhysicsWorld::ReportFall(const Node& node, float y) {
    char height[32];
    std::snprintf(height, sizeof(height), "%.2f", y);
    Log::Warning("physics: " + node.Path() + " fell below the world at y=" + height);
}

void PhysicsWorld::SetFixedStep(float seconds) {
    if (!(seconds > 0.0f)) {
        Log::Warning("physics: a fixed step must be above 0 seconds, found " + std::to_string(seconds) +
                     "; keeping " + std::to_string(_fixedStep));
        return;
    }
    _fixedStep = seconds;
}

void PhysicsWorld::OnFrameStep(FrameStep /*step*/) {
    Simulate(Time::DeltaTime());
}

void PhysicsWorld::Simulate(float seconds) {
    _accumulator += seconds;
    // A hair of slack keeps float rounding from skipping a step that is due.
    constexpr float kSlack = 1e-5f;
    int steps = 0;
    // With a step of 0.02 and 0.05 seconds gathered, two steps run and 0.01 waits for the next
    // frame.
    while (_accumulator + kSlack >= _fixedStep && steps < kMaxStepsPerFrame) {
        Step();
        _accumulator -= _fixedStep;
        ++steps;
    }
    // Time the world could not catch up with is dropped rather than carried into a spiral.
    if (_accumulator >= _fixedStep) _accumulator = std::fmod(_accumulator, _fixedStep);
    // A step taken on the slack can leave a tiny negative remainder, which is cleared here.
    if (_accumulator < 0.0f) _accumulator = 0.0f;
}

// The order matters: objects are built before joints use them, node poses go in before the
// simulation, and results are written to nodes before the fall check reads them. Contacts are
// dispatched last, once Bullet has finished.
void PhysicsWorld::Step() {
    Refresh();
    UpdateJoints();
    BeforeStep();
    // Zero substeps makes Bullet advance exactly once by the given time, leaving its own
    // accumulator out of it.
    _state->world.stepSimulation(_fixedStep, 0, _fixedStep);
    ++_stepCount;
    AfterStep();
    HoldFallenBodies();
    CollectContacts();
    DispatchContacts();
}

void PhysicsWorld::BeforeStep() {
    for (RigidBody* body : _state->bodies) {
        if (body->_object) body->BeforeStep();
    }
    // Static colliders, triggers and movers follow their nodes when code moves them.
    for (Collider* collider : _state->standalone) {
        detail::PhysicsObject& object = *collider->_object;
        Vec3 position;
        Quat rotation;
        if (!object.NodeMoved(position, rotation)) continue;
        object.object->setWorldTransform(object.NodeToWorld());
        // Matching the interpolation pose to the new one keeps Bullet from seeing the jump as
        // motion.
        object.object->setInterpolationWorldTransform(object.object->getWorldTransform());
        object.syncedPosition = position;
        object.syncedRotation = rotation;
        // The bounds need refreshing by hand, as Bullet skips sleeping objects here; otherwise
        // pairs would still be found at the old place.
        _state->world.updateSingleAabb(object.object.get());
        WakeTouching(*object.object);
        if (object.group == detail::kGroupStatic) _staticsChanged = true;
    }
}

void PhysicsWorld::HoldFallenBodies() {
    const float floor = KillFloor();
    for (RigidBody* body : _state->bodies) {
        // Bodies at rest are skipped, as AfterStep has not moved their nodes either.
        if (!body->_object || body->isKinematic || !body->_object->object->isActive()) continue;
        if (body->GetTransform().Position().y < floor) body->HoldOutOfWorld();
    }
}

void PhysicsWorld::AfterStep() {
    // Writing a parent's pose moves its child nodes too, so a child body's pose has to be written
    // after its parent's.
    detail::SortParentsFirst(_state->bodies);
    for (RigidBody* body : _state->bodies) {
        if (!body->_object || body->isKinematic) continue;
        detail::PhysicsObject& object = *body->_object;
        const btCollisionObject& bt = *object.object;
        if (!bt.isActive()) continue;
        const btTransform& pose = bt.getWorldTransform();
        const Quat rotation = detail::FromBt(pose.getRotation());
        Transform& transform = object.node->GetTransform();
        // Takes the collider offset back out: a body centre at y=3 with an unrotated offset of 1
        // up puts the node at y=2.
        transform.SetPositionAndRotation(detail::FromBt(pose.getOrigin()) - rotation * object.offset,
                                         rotation);
        // Read back what the node holds, so that only a move by code counts as one.
        object.syncedPosition = transform.Position();
        object.syncedRotation = transform.Rotation();
        transform.ClearChanged();
    }
}

PhysicsWorld& Physics::World(Scene& scene) {
    return scene.System<PhysicsWorld>();
}

}  // namespace engine
