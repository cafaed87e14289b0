// SPDX-License-Identifier: MIT
// The browser build's navigation until Recast/Detour runs there: the same components and system, with no
// mesh. Build() says so in the log and fails, and everything else behaves as on desktop before a mesh is
// built: paths are invalid, probes find nothing, agents keep their destinations and move only when moved.
#include <algorithm>

#include "engine/core/Log.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/scene/FieldTable.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace detail {
// Agents still register with the system and remember their destinations, but no frame step acts on
// them: only Warp, Move and MoveAgent place a node here. OnEnable calls Add, which sets the
// agent's _system pointer and lists it in _agents; OnDisable calls Remove, which undoes both, and
// then wipes the agent's movement state. _crowdIndex is only ever set to -1, since there is no
// crowd to join. NavState is empty and exists so that the system's unique_ptr has a complete type
// to create and destroy.
struct NavState {};
}  // namespace detail

NavAgent::NavAgent() = default;
NavAgent::~NavAgent() = default;

// The table is built on the first call and shared from then on. The Property entries call the
// agent's accessors, so they give its state at the time of reading.
const FieldTable& NavAgent::Fields() {
    static const FieldTable table =
        FieldTable::Of<NavAgent>()
            .Config("speed", &NavAgent::speed)
            .Config("angularSpeed", &NavAgent::angularSpeed)
            .Config("acceleration", &NavAgent::acceleration)
            .Config("stoppingDistance", &NavAgent::stoppingDistance)
            .Config("radius", &NavAgent::radius)
            .Config("height", &NavAgent::height)
            .Config("baseOffset", &NavAgent::baseOffset)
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
            .Property<Vec3>(
                "velocity", [](const NavAgent& a) { return a.Velocity(); }, nullptr);
    return table;
}

void NavAgent::OnEnable() {
    GetScene().System<NavMeshSystem>().Add(*this);
}

void NavAgent::OnDisable() {
    // _system is null when the agent never joined or the system's destructor has already removed
    // it.
    if (_system) _system->Remove(*this);
    // An agent enabled again starts with no destination and not stopped, so isStopped has to be
    // set anew.
    isStopped = false;
    _velocity = Vec3{0.0f};
    _hasDestination = false;
    _requestPending = false;
    _arrived = false;
    _remainingDistance = 0.0f;
}

bool NavAgent::SetDestination(Vec3 target) {
    _destination = target;
    _hasDestination = true;
    // No step here ever answers the request, so it stays pending until ResetPath or OnDisable
    // clears it.
    _requestPending = true;
    _arrived = false;
    // A straight line measured once, not a walking distance: from the origin to (3, 0, 4) it
    // stores 5, and Move does not update it.
    _remainingDistance = glm::distance(GetTransform().Position(), target);
    return true;
}

void NavAgent::ResetPath() {
    _hasDestination = false;
    _requestPending = false;
    _arrived = false;
    _remainingDistance = 0.0f;
}

// The node is moved even though the result is false, as there is no mesh to stand it on.
bool NavAgent::Warp(Vec3 position) {
    GetTransform().SetPosition(position);
    return false;
}

// The whole offset is applied, with no mesh edge to stop the agent.
void NavAgent::Move(Vec3 offset) {
    GetTransform().SetPosition(GetTransform().Position() + offset);
}

bool NavAgent::PathPending() const {
    return _hasDestination && _requestPending;
}

NavMeshSystem::NavMeshSystem(Scene& scene) : _scene(&scene), _state(std::make_unique<detail::NavState>()) {}

NavMeshSystem::~NavMeshSystem() {
    // Remove erases from _agents, so the loop needs a copy. It also clears each agent's _system,
    // so a later OnDisable does not call into a destroyed system.
    for (NavAgent* agent : std::vector<NavAgent*>(_agents)) Remove(*agent);
}

void NavMeshSystem::OnSceneLoaded() {
    Build();
}
void NavMeshSystem::OnFrameStep(FrameStep /*step*/) {}

bool NavMeshSystem::Build() {
    // A scene without agents loses nothing by the missing mesh, so it gets no warning.
    if (!_agents.empty())
        Log::Warning(
            "nav: this browser build has no navigation mesh; the scene's agents stand where they are");
    return false;
}

bool NavMeshSystem::Build(const std::vector<Vec3>& /*vertices*/, const std::vector<int>& /*indices*/,
                          const NavMeshBuildSettings& settings) {
    // The settings are kept although the build fails, so Settings() returns what was last asked
    // for.
    _settings = settings;
    return Build();
}

bool NavMeshSystem::IsBuilt() const {
    return false;
}
int NavMeshSystem::PolygonCount() const {
    return 0;
}
int NavMeshSystem::VertexCount() const {
    return 0;
}
int NavMeshSystem::DetailVertexCount() const {
    return 0;
}
int NavMeshSystem::DetailTriangleCount() const {
    return 0;
}
double NavMeshSystem::BuildMilliseconds() const {
    return 0.0;
}

NavPathStatus NavMeshSystem::FindPath(Vec3 /*from*/, Vec3 /*to*/, NavPath& path) const {
    // Corners from an earlier use of the same NavPath are dropped, so Invalid always comes with an
    // empty path.
    path.corners.clear();
    path.status = NavPathStatus::Invalid;
    return path.status;
}

std::optional<Vec3> NavMeshSystem::SamplePosition(Vec3 /*point*/, float /*maxDistance*/) const {
    return std::nullopt;
}

std::optional<NavRaycastHit> NavMeshSystem::Raycast(Vec3 /*from*/, Vec3 /*to*/) const {
    return std::nullopt;
}

void NavMeshSystem::DebugDraw(DebugDrawList& /*out*/) const {}

void NavMeshSystem::Add(NavAgent& agent) {
    agent._system = this;
    agent._crowdIndex = -1;
    // Adding an agent twice leaves one entry, so the list holds no duplicates.
    if (std::find(_agents.begin(), _agents.end(), &agent) == _agents.end()) _agents.push_back(&agent);
}

void NavMeshSystem::Remove(NavAgent& agent) {
    // An agent that is not listed leaves the list unchanged, and its pointer and index are still
    // reset.
    _agents.erase(std::remove(_agents.begin(), _agents.end(), &agent), _agents.end());
    agent._system = nullptr;
    agent._crowdIndex = -1;
}

void NavMeshSystem::MoveAgent(NavAgent& agent, Vec3 offset) {
    agent.GetTransform().SetPosition(agent.GetTransform().Position() + offset);
}

void NavMeshSystem::UpdateAgents(float /*dt*/) {}
void NavMeshSystem::FollowNode(NavAgent& /*agent*/) {}
void NavMeshSystem::ReaddAgents() {}

}  // namespace engine
