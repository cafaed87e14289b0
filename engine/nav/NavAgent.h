// SPDX-License-Identifier: MIT
#pragma once
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {

class FieldTable;
class NavMeshSystem;

// A walker on the scene's navigation mesh: given a destination it finds a path and, in the frame's navigation
// phase, moves its node along it at up to `speed`, speeding up and braking by `acceleration`, turning toward
// its motion by `angularSpeed`, and keeping clear of other agents. It stops within `stoppingDistance` of the
// destination. A stopped (`isStopped`) or disabled agent stays where it is; disabling also drops its path and its
// stop. Code that moves the node moves the agent there.
//
// Scene keys:
//   speed             number  top speed, units per second                      = 3.5
//   angularSpeed      number  fastest turn, degrees per second                  = 120
//   acceleration      number  units per second squared                          = 8
//   stoppingDistance  number  arrives this far from the destination, units      = 0
//   radius            number  for avoiding other agents, units                  = 0.4
//   height            number  units                                             = 1.8
//   baseOffset        number  node origin above the mesh surface, units          = 0
//   updateRotation    bool    turns the node toward its motion                   = true
//   isStopped         bool    holds still, keeping the path                      = false
// Run-time state (dumped): destination, pathPending, hasPath, remainingDistance, velocity.
class NavAgent final : public Component {
public:
    float speed = 3.5f;             // units per second
    float angularSpeed = 120.0f;    // degrees per second
    float acceleration = 8.0f;      // units per second squared
    float stoppingDistance = 0.0f;  // units
    float radius = 0.4f;            // units
    float height = 1.8f;            // units
    float baseOffset = 0.0f;        // units
    bool updateRotation = true;     // turn toward the motion
    bool isStopped = false;         // hold still; may be set at any time

    NavAgent();
    ~NavAgent() override;

    static const FieldTable& Fields();

    // Heads for `target` (snapped onto the mesh); false when no mesh point lies near it. Set while the agent is
    // disabled, the destination waits for it to be enabled.
    bool SetDestination(Vec3 target);
    // Forgets the destination and stands.
    void ResetPath();
    // Puts the agent at the mesh point nearest `position` at once; false when there is none.
    bool Warp(Vec3 position);

    Vec3 Destination() const { return _destination; }
    // The path is still being computed (from SetDestination until the next navigation phase).
    bool PathPending() const;
    // A destination is set and a path to it (or toward it) exists.
    bool HasPath() const { return _hasDestination && !PathPending(); }
    // Along the path to the destination, units; 0 without a destination.
    float RemainingDistance() const { return _hasDestination ? _remainingDistance : 0.0f; }
    Vec3 Velocity() const { return _velocity; }
    bool IsStopped() const { return isStopped; }
    void SetStopped(bool stopped) { isStopped = stopped; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavMeshSystem;

    NavMeshSystem* _system = nullptr;  // while enabled
    int _crowdIndex = -1;              // in the crowd, once the mesh exists
    Vec3 _destination{0.0f};           // on the mesh
    bool _hasDestination = false;      // a destination is set
    bool _requestPending = false;      // the destination is not yet handed to the crowd
    bool _arrived = false;             // within stoppingDistance: standing at the end
    bool _appliedStopped = false;      // the stop the crowd knows of
    float _remainingDistance = 0.0f;   // units, updated each navigation phase
    Vec3 _velocity{0.0f};              // of the last navigation phase
    Vec3 _syncedPosition{0.0f};        // node position the agent last wrote (code moving it warps the agent)
    Vec3 _pinned{0.0f};                // where a stopped agent holds
    float _appliedParams[4] = {-1.0f, -1.0f, -1.0f, -1.0f};  // speed, acceleration, radius, height the crowd has
};

}  // namespace engine
