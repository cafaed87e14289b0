// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/RaycastHit.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneSystem.h"

class btCollisionObject;

namespace engine {

class CharacterMover;
class Node;
class Collider;
class Joint;
class RigidBody;
class Scene;
struct DebugDrawList;
namespace detail {
struct WorldState;
struct PhysicsObject;
}  // namespace detail

// The scene's physics world (one per scene, `scene.System<PhysicsWorld>()`), on Bullet. In the frame's
// Physics step it runs fixed steps (Time::kFixedStep unless the scene sets its own) from an accumulator, at
// most kMaxStepsPerFrame a frame. Before each step kinematic bodies and static colliders take their node's
// pose, a simulated body whose node was moved by code is put there, and queued forces and impulses apply;
// after it, moving bodies write their pose back to their nodes and the contacts that began are sent to both
// sides (OnContactBegin), outside Bullet.
//
// Queries see the world as it stands, colliders added this frame included. They never allocate unless asked
// to fill a list.
//
// Nothing falls for ever: a simulated body that ends a step below the kill floor, or a mover that ends a move
// there, has fallen out of the world. It is held where it is (a body is taken out of the simulation, a
// mover's moves are refused) until code puts its node back, and the first time one line of the log names it:
// "physics: /Path/To/Node fell below the world at y=-10.52".
class PhysicsWorld final : public SceneSystem {
public:
    static constexpr int kMaxStepsPerFrame = 5;
    // How far below the lowest static collider (below 0 when there is none) the kill floor lies until the
    // scene sets its own, units.
    static constexpr float kKillFloorDepth = 10.0f;

    explicit PhysicsWorld(Scene& scene);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    std::string_view Name() const override { return "physics world"; }
    FrameSteps Steps() const override { return {FrameStep::Physics}; }
    void OnFrameStep(FrameStep step) override;

    // Runs the steps due after `seconds` more of game time (what the Physics step does each frame).
    void Simulate(float seconds);
    // One fixed step now, whatever the accumulator holds.
    void Step();
    // Fixed steps run since the world was made.
    std::int64_t StepCount() const { return _stepCount; }
    // Seconds of one fixed step. A scene may set its own (a level stepped once per 1/60 s frame); a value
    // that is not above 0 is refused (logged) and the step stays as it was.
    float FixedStep() const { return _fixedStep; }
    void SetFixedStep(float seconds);

    Vec3 Gravity() const;
    void SetGravity(Vec3 gravity);

    // The height below which a body or a mover has fallen out of the world (see above): the scene's own
    // (PhysicsSettings), else kKillFloorDepth below the lowest static collider as the world stands.
    float KillFloor();
    void SetKillFloor(float height);
    // Whether `y` lies below the kill floor.
    bool IsBelowWorld(float y) { return y < KillFloor(); }
    // The one log line for `node`'s fall out of the world, at height `y`.
    static void ReportFall(const Node& node, float y);

    // The first collider along the ray within maxDistance on a layer of `mask`; `direction` need not be unit.
    std::optional<RaycastHit> Raycast(Vec3 origin, Vec3 direction, float maxDistance = 1e6f,
                                      LayerMask mask = Layers::kDefaultRaycastMask,
                                      QueryTriggers triggers = QueryTriggers::UseGlobal);
    // Every collider along the ray, nearest first, into `hits` (cleared first); returns how many.
    int RaycastAll(Vec3 origin, Vec3 direction, float maxDistance, std::vector<RaycastHit>& hits,
                   LayerMask mask = Layers::kDefaultRaycastMask,
                   QueryTriggers triggers = QueryTriggers::UseGlobal);
    // The first collider a sphere of `radius` meets moving along the ray.
    std::optional<RaycastHit> SphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance,
                                         LayerMask mask = Layers::kDefaultRaycastMask,
                                         QueryTriggers triggers = QueryTriggers::UseGlobal);
    // The colliders overlapping the sphere, in no fixed order, into `found` (cleared first); returns how
    // many. Triggers are left out unless asked for. Only shapes that really touch the sphere count: none
    // more than a millimetre clear of it, though at a box's edges and corners (rounded by Bullet's collision
    // margin) the sphere may reach up to a centimetre into the box before it finds it.
    int OverlapSphere(Vec3 center, float radius, std::vector<Collider*>& found, LayerMask mask = Layers::kAll,
                      QueryTriggers triggers = QueryTriggers::Ignore);
    // Whether anything overlaps the sphere (the ground probe's question, without a list).
    bool CheckSphere(Vec3 center, float radius, LayerMask mask = Layers::kAll,
                     QueryTriggers triggers = QueryTriggers::Ignore);

    // Appends the wireframes of every collider (and, with `contacts`, this step's contact points).
    void DebugDraw(DebugDrawList& out, bool contacts = false);

    // For the physics module's components: membership and the Bullet state behind it.
    void Add(RigidBody& body);
    void Remove(RigidBody& body);
    void Add(Collider& collider);
    void Remove(Collider& collider);
    // Marks a collider's object for rebuilding before the next step or query.
    void Invalidate(Collider& collider);
    void Invalidate(RigidBody& body);
    // Joints join the world when live; each is built before a step once both its bodies are built.
    void Add(Joint& joint);
    void Remove(Joint& joint);
    void UnbuildJoint(Joint& joint);
    // Builds what was added or changed since the last call.
    void Refresh();
    detail::WorldState& State() { return *_state; }
    Scene& GetScene() const { return *_scene; }

private:
    void RefreshCollider(Collider& collider);
    void RefreshBody(RigidBody& body);
    // Takes out the joints built on `body` before its Bullet body goes (PhysicsJoints.cpp).
    void DetachJoints(const RigidBody& body);
    void BuildJoint(Joint& joint);
    void UpdateJoints();
    void GatherColliders(Node& node, RigidBody& body, std::vector<Collider*>& out) const;
    void AddObject(detail::PhysicsObject& object, int group);
    void RemoveObject(detail::PhysicsObject& object);
    // Wakes the bodies touching `object` (it moved or is leaving).
    void WakeTouching(const btCollisionObject& object);
    void BeforeStep();
    void AfterStep();
    void CollectContacts();
    void DispatchContacts();
    void ForgetContacts(const Collider& collider);

    // Takes the bodies that have fallen below the kill floor out of the simulation (after a step).
    void HoldFallenBodies();
    // The lowest point of the static colliders, or 0 when there are none.
    float LowestStatic() const;

    Scene* _scene;
    std::unique_ptr<detail::WorldState> _state;
    std::optional<float> _killFloor;  // the scene's own, units; none: below the lowest static collider
    float _autoKillFloor = 0.0f;      // the automatic one, while the static colliders stay as they were
    bool _staticsChanged = true;      // a static collider joined, left or moved since it was worked out
    float _accumulator = 0.0f;        // game time not yet stepped, seconds
    float _fixedStep;                 // seconds per fixed step
    std::int64_t _stepCount = 0;      // fixed steps so far
};

// Scene-level access to the world's queries and the global query setting.
class Physics {
public:
    // Whether queries asked with QueryTriggers::UseGlobal see trigger colliders (one setting for the game).
    static inline bool queriesHitTriggers = true;

    static PhysicsWorld& World(Scene& scene);
    static std::optional<RaycastHit> Raycast(Scene& scene, Vec3 origin, Vec3 direction,
                                             float maxDistance = 1e6f,
                                             LayerMask mask = Layers::kDefaultRaycastMask,
                                             QueryTriggers triggers = QueryTriggers::UseGlobal) {
        return World(scene).Raycast(origin, direction, maxDistance, mask, triggers);
    }
    static bool CheckSphere(Scene& scene, Vec3 center, float radius, LayerMask mask = Layers::kAll,
                            QueryTriggers triggers = QueryTriggers::Ignore) {
        return World(scene).CheckSphere(center, radius, mask, triggers);
    }
    static std::vector<Collider*> OverlapSphere(Scene& scene, Vec3 center, float radius,
                                                LayerMask mask = Layers::kAll,
                                                QueryTriggers triggers = QueryTriggers::Ignore) {
        std::vector<Collider*> found;
        World(scene).OverlapSphere(center, radius, found, mask, triggers);
        return found;
    }
};

}  // namespace engine
