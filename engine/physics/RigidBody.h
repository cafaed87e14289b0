// SPDX-License-Identifier: MIT
#pragma once
#include <memory>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {

class FieldTable;
class PhysicsWorld;
namespace detail {
struct PhysicsObject;
}

// How AddForce treats its vector.
enum class ForceMode {
    Force,           // newtons, over the next step
    Acceleration,    // units per second squared over the next step, whatever the mass
    Impulse,         // a change of momentum at the next step
    VelocityChange,  // a change of velocity at the next step, whatever the mass
};

// A rigid body: its node (and the colliders on it and below it) moves under the physics simulation, or, when
// kinematic, follows its node and pushes what it meets. Forces and impulses wait for the next physics step; a
// velocity set directly holds at once. A body at rest falls asleep and wakes when touched or pushed.
//
// A simulated body that falls below the world's kill floor is held there, out of the simulation (pushes and
// velocities do nothing), until code moves its node or switches it kinematic; its first fall is logged.
class RigidBody final : public Component {
public:
    float mass = 1.0f;                 // kilograms
    float drag = 0.0f;                 // linear damping, per second
    float angularDrag = 0.05f;         // angular damping, per second
    bool isKinematic = false;          // driven by its node; may be switched at any time
    bool useGravity = true;            // falls under the world's gravity
    bool continuousCollision = false;  // swept between steps (small, fast bodies)
    bool freezePositionX = false;      // locks motion along world x
    bool freezePositionY = false;      // locks motion along world y
    bool freezePositionZ = false;      // locks motion along world z
    bool freezeRotationX = false;      // locks turning about world x
    bool freezeRotationY = false;      // locks turning about world y
    bool freezeRotationZ = false;      // locks turning about world z
    bool canSleep = true;              // may fall asleep at rest; off keeps it simulated every step

    RigidBody();
    ~RigidBody() override;

    static const FieldTable& Fields();

    // Units per second, world space. Setting holds at once and wakes the body.
    Vec3 Velocity() const;
    void SetVelocity(Vec3 velocity);
    // Radians per second about each world axis.
    Vec3 AngularVelocity() const;
    void SetAngularVelocity(Vec3 angularVelocity);

    // Queued for the next physics step (an impulse changes the velocity only after that step).
    void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
    void AddImpulse(Vec3 impulse) { AddForce(impulse, ForceMode::Impulse); }
    void AddForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode = ForceMode::Force);
    void AddTorque(Vec3 torque, ForceMode mode = ForceMode::Force);

    bool IsKinematic() const { return isKinematic; }
    void SetKinematic(bool kinematic);
    bool IsSleeping() const;
    // Fell below the kill floor and is held there (see above).
    bool IsOutOfWorld() const { return _outOfWorld; }
    void Sleep();
    void WakeUp();
    // The world centre of mass.
    Vec3 WorldCenterOfMass() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;

    // Applies the switches and queued pushes before a step (called by the world).
    void BeforeStep();
    // Brings the Bullet body in line with the fields (kinematic switch, mass, damping, gravity, locks,
    // sleep).
    void ApplySettings(bool force);
    int SettingFlags() const;
    // Stops the body where it fell below the kill floor and takes it out of the simulation (called by the
    // world).
    void HoldOutOfWorld();
    // Puts a held body back into the simulation.
    void Release();

    PhysicsWorld* _world = nullptr;                  // the world it is in, while live
    std::unique_ptr<detail::PhysicsObject> _object;  // its Bullet body, built by the world
    Vec3 _pendingForce{0.0f};                        // newtons for the next step
    Vec3 _pendingImpulse{0.0f};                      // momentum change at the next step
    Vec3 _pendingTorque{0.0f};                       // torque for the next step
    Vec3 _pendingTorqueImpulse{0.0f};                // angular momentum change at the next step
    Vec3 _pendingVelocityChange{0.0f};               // velocity change at the next step, mass-free
    bool _hasPending = false;                        // anything above is non-zero
    bool _appliedKinematic = false;                  // the kinematic state the Bullet body has
    float _appliedMass = 0.0f;                       // the mass the Bullet body has
    float _appliedDrag = -1.0f;                      // the damping the Bullet body has
    float _appliedAngularDrag = -1.0f;
    int _appliedFlags = -1;      // gravity, ccd and freeze switches as applied (bits)
    bool _outOfWorld = false;    // held below the kill floor
    bool _fallReported = false;  // its fall out of the world is in the log
};

}  // namespace engine
