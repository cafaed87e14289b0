// SPDX-License-Identifier: MIT
#include "engine/nav/NavAgent.h"

#include "engine/nav/NavMeshSystem.h"
#include "engine/scene/FieldTable.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace engine {

// Keeps a walking agent's settings and its wishes, and leaves the walking to NavMeshSystem.
// Enabling adds the agent to that system and disabling removes it and clears its state.
// SetDestination only records a request, which the system hands to the crowd later, while Warp,
// Move and ResetPath act at once. Methods that can run while the agent is disabled test _system
// first and fall back to plain node movement or stored state.
NavAgent::NavAgent() = default;
NavAgent::~NavAgent() = default;

// Built once, at the first call. Unit and AtLeast apply to the entry before them; baseOffset has
// no lower bound, so a node's origin may lie below the surface.
const FieldTable& NavAgent::Fields() {
    static const FieldTable table =
        FieldTable::Of<NavAgent>()
            .Config("speed", &NavAgent::speed)
            .Unit("units/s")
            .AtLeast(0.0)
            .Config("angularSpeed", &NavAgent::angularSpeed)
            .Unit("degrees/s")
            .AtLeast(0.0)
            .Config("acceleration", &NavAgent::acceleration)
            .Unit("units/s^2")
            .AtLeast(0.0)
            .Config("stoppingDistance", &NavAgent::stoppingDistance)
            .Unit("units")
            .AtLeast(0.0)
            .Config("radius", &NavAgent::radius)
            .Unit("units")
            .AtLeast(0.0)
            .Config("height", &NavAgent::height)
            .Unit("units")
            .AtLeast(0.0)
            .Config("baseOffset", &NavAgent::baseOffset)
            .Unit("units")
            .Config("updateRotation", &NavAgent::updateRotation)
            .Config("isStopped", &NavAgent::isStopped)
            .Property<Vec3>(
                "destination", [](const NavAgent& a) { return a.Destination(); }, nullptr)
            .Property<bool>(
                "pathPending", [](const NavAgent& a) { return a.PathPending(); }, nullptr)
            .Property<bool>(
                "hasPath", [](const NavAgent& a) { return a.HasPath(); }, nullptr)
            .Property<float>(
                "remainingDistance", [](const NavAgent& a) { return a.RemainingDistance(); }, nullptr)
            .Unit("units")
            .Property<Vec3>(
                "velocity", [](const NavAgent& a) { return a.Velocity(); }, nullptr)
            .Unit("units/s")
            .Build();
    return table;
}

void NavAgent::OnEnable() {
    GetScene().System<NavMeshSystem>().Add(*this);
}

void NavAgent::OnDisable() {
    if (_system) _system->Remove(*this);
    // Turning the agent off drops its path and lifts its stop, as turning it on again starts afresh.
    isStopped = false;
    // Cleared along with isStopped, so that the wanted stop and the one the crowd knows of agree
    // when the agent comes back.
    _appliedStopped = false;
    _velocity = Vec3{0.0f};
    _hasDestination = false;
    _requestPending = false;
    _arrived = false;
    _remainingDistance = 0.0f;
}

// On failure it returns before changing a field, so the earlier destination stays in force. With
// no mesh built, the target is kept unsnapped and accepted.
bool NavAgent::SetDestination(Vec3 target) {
    Vec3 onMesh = target;
    if (_system && _system->IsBuilt()) {
        if (!_system->NearestOnMesh(target, onMesh)) return false;
    }
    _destination = onMesh;
    _hasDestination = true;
    _requestPending = true;
    _arrived = false;
    // A straight-line estimate until the navigation phase measures the path, so a caller asking at
    // once doesn't read 0 and think it has arrived. A target 3 units along x and 4 along z gives
    // 5.
    _remainingDistance = glm::distance(GetTransform().Position(), onMesh);
    return true;
}

void NavAgent::ResetPath() {
    _hasDestination = false;
    _requestPending = false;
    _arrived = false;
    _remainingDistance = 0.0f;
    // The index is -1 until the agent has joined the crowd.
    if (_system && _crowdIndex >= 0) _system->ResetMoveTarget(_crowdIndex);
}

// False has two meanings: without a mesh the node is still put at `position`, but when no mesh
// point is near, nothing moves.
bool NavAgent::Warp(Vec3 position) {
    if (!_system || !_system->IsBuilt()) {
        GetTransform().SetPosition(position);
        return false;
    }
    Vec3 onMesh;
    if (!_system->NearestOnMesh(position, onMesh)) return false;
    // Placed before rejoining, since the crowd takes the agent up where its node stands. A surface
    // at height 2 with baseOffset 0.1 puts the node at 2.1.
    GetTransform().SetPosition(onMesh + Vec3{0.0f, baseOffset, 0.0f});
    // The crowd has no teleport: the agent leaves it and joins again where it now stands.
    NavMeshSystem& system = *_system;
    system.Remove(*this);
    system.Add(*this);
    return true;
}

void NavAgent::Move(Vec3 offset) {
    if (_system) {
        _system->MoveAgent(*this, offset);
    } else {
        GetTransform().SetPosition(GetTransform().Position() + offset);
    }
}

// Pending has two stages: the request waits to be handed to the crowd, then the crowd works on the
// path. A destination set while disabled stays in the first.
bool NavAgent::PathPending() const {
    if (!_hasDestination) return false;
    if (_requestPending) return true;
    return _system && _crowdIndex >= 0 && _system->TargetPending(_crowdIndex);
}

}  // namespace engine
