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
// destination. A stopped (`isStopped`) or disabled agent stays where it is; disabling also drops its path and
// its stop. Code that places the node (sets its position) puts the agent there, as Warp would; motion that
// must keep to the floor (an animation's root motion and target matching) goes through Move, which walks the
// surface and stops at its edges: walls, furniture, the end of the floor.
class NavAgent final : public Component {
public:
    float speed = 3.5f;           // top speed
    float angularSpeed = 120.0f;  // fastest turn
    float acceleration = 8.0f;
    float stoppingDistance = 0.0f;  // arrives this far from the destination
    float radius = 0.4f;            // for avoiding other agents
    float height = 1.8f;
    float baseOffset = 0.0f;     // node origin above the mesh surface
    bool updateRotation = true;  // turn toward the motion
    bool isStopped = false;      // hold still, keeping the path; may be set at any time

    NavAgent();
    ~NavAgent() override;

    static const FieldTable& Fields();

    // Heads for `target` (snapped onto the mesh); false when no mesh point lies near it. Set while the agent
    // is disabled, the destination waits for it to be enabled.
    bool SetDestination(Vec3 target);
    // Forgets the destination and stands.
    void ResetPath();
    // Puts the agent at the mesh point nearest `position` at once; false when there is none.
    bool Warp(Vec3 position);
    // Moves the agent and its node by `offset` (world units) along the mesh's surface, at once: an edge of
    // the mesh stops the move and it slides along the edge, and the height follows the surface. The
    // destination and the path to it are kept. An agent that is not on a mesh (none built, or disabled) moves
    // its node freely.
    void Move(Vec3 offset);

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
    Vec3 _syncedPosition{0.0f};        // node position the agent last wrote (code placing it warps the agent)
    Vec3 _pinned{0.0f};                // where a stopped agent holds
    float _appliedParams[4] = {-1.0f, -1.0f, -1.0f,
                               -1.0f};  // speed, acceleration, radius, height the crowd has
};

}  // namespace engine
