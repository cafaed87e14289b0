// SPDX-License-Identifier: MIT
// The crowd on desktop: Detour's own, linked in (the agents' bookkeeping around it is NavCrowdAgents.cpp).
#include <DetourCommon.h>

#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/nav/detail/NavState.h"

namespace engine {

namespace {

dtCrowdAgentParams ParamsOf(const NavAgent& agent) {
    dtCrowdAgentParams params{};
    params.radius = agent.radius;
    params.height = agent.height;
    params.maxAcceleration = agent.acceleration;
    params.maxSpeed = agent.speed;
    params.collisionQueryRange = agent.radius * 12.0f;
    params.pathOptimizationRange = agent.radius * 30.0f;
    // No separation: Detour's pushes every neighbour away over the whole query range (12 radii), at up to
    // twice the weight in units/s, more than the granny's or the rival's walking speed. One standing two or
    // three units ahead held the other in place for good. Avoidance steers round the others, and the
    // crowd's collision step keeps touching agents apart.
    params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                         DT_CROWD_OBSTACLE_AVOIDANCE;
    params.obstacleAvoidanceType = 0;
    params.separationWeight = 0.0f;
    return params;
}

// The agent's way from where it stands to its destination along its corridor, units.
float RemainingAlongCorridor(const detail::NavState& state, const dtCrowdAgent& agent, Vec3 destination) {
    const dtPathCorridor& corridor = agent.corridor;
    const float* target = corridor.getTarget();
    int corners = 0;
    state.query->findStraightPath(agent.npos, target, corridor.getPath(), corridor.getPathCount(),
                                  state.corners.data(), nullptr, nullptr, &corners,
                                  detail::NavState::kMaxCorners);
    float length = 0.0f;
    Vec3 previous{agent.npos[0], agent.npos[1], agent.npos[2]};
    for (int i = 0; i < corners; ++i) {
        const float* c = &state.corners[static_cast<std::size_t>(i * 3)];
        const Vec3 corner{c[0], c[1], c[2]};
        length += glm::distance(previous, corner);
        previous = corner;
    }
    // A partial corridor ends short of the destination: the rest counts as a straight line.
    return length + glm::distance(previous, destination);
}

}  // namespace

int NavMeshSystem::CrowdAdd(const NavAgent& agent, Vec3 at, Vec3& onMesh) {
    if (!_state->Nearest(at, onMesh)) return kOffTheMesh;
    const dtCrowdAgentParams params = ParamsOf(agent);
    return _state->crowd->addAgent(&onMesh.x, &params);
}

void NavMeshSystem::CrowdRemove(int index) {
    if (_state->crowd) _state->crowd->removeAgent(index);
}

void NavMeshSystem::CrowdSetParams(int index, const NavAgent& agent) {
    const dtCrowdAgentParams params = ParamsOf(agent);
    _state->crowd->updateAgentParameters(index, &params);
}

bool NavMeshSystem::CrowdPlace(int index, Vec3 at, Vec3& onMesh) {
    const dtPolyRef ref = _state->Nearest(at, onMesh);
    if (!ref) return false;
    dtCrowdAgent& state = *_state->crowd->getEditableAgent(index);
    state.corridor.reset(ref, &onMesh.x);
    dtVcopy(state.npos, &onMesh.x);
    dtVset(state.vel, 0.0f, 0.0f, 0.0f);
    return true;
}

void NavMeshSystem::CrowdHoldStill(int index) {
    const float zero[3] = {0.0f, 0.0f, 0.0f};
    _state->crowd->requestMoveVelocity(index, zero);
}

bool NavMeshSystem::CrowdRequestTarget(int index, Vec3 destination, Vec3& onMesh) {
    const dtPolyRef ref = _state->Nearest(destination, onMesh);
    if (!ref) return false;
    _state->crowd->requestMoveTarget(index, ref, &onMesh.x);
    return true;
}

void NavMeshSystem::CrowdStep(float dt) {
    _state->crowd->update(dt, nullptr);
}

NavMeshSystem::CrowdReport NavMeshSystem::CrowdRead(int index) const {
    const dtCrowdAgent& state = *_state->crowd->getAgent(index);
    return CrowdReport{Vec3{state.npos[0], state.npos[1], state.npos[2]},
                       Vec3{state.vel[0], state.vel[1], state.vel[2]},
                       state.targetState == DT_CROWDAGENT_TARGET_VALID};
}

void NavMeshSystem::CrowdPin(int index, Vec3 at) {
    dtCrowdAgent& state = *_state->crowd->getEditableAgent(index);
    dtVcopy(state.npos, &at.x);
    dtVset(state.vel, 0.0f, 0.0f, 0.0f);
    state.corridor.movePosition(state.npos, _state->query.get(), &_state->filter);
}

float NavMeshSystem::CrowdRemaining(int index, Vec3 destination) const {
    return RemainingAlongCorridor(*_state, *_state->crowd->getAgent(index), destination);
}

void NavMeshSystem::CrowdArrive(int index, Vec3 /*at*/) {
    _state->crowd->resetMoveTarget(index);
    dtVset(_state->crowd->getEditableAgent(index)->vel, 0.0f, 0.0f, 0.0f);
}

bool NavMeshSystem::CrowdMoveAlong(int index, Vec3 offset, Vec3& reached, bool& keepsWay) {
    dtCrowdAgent& state = *_state->crowd->getEditableAgent(index);
    // The corridor walks the surface from where the agent stands (Detour's move along the surface) and keeps
    // the rest of the path, so an agent under way goes on from where the move left it.
    const Vec3 target = Vec3{state.npos[0], state.npos[1], state.npos[2]} + offset;
    if (!state.corridor.movePosition(&target.x, _state->query.get(), &_state->filter)) return false;
    dtVcopy(state.npos, state.corridor.getPos());
    reached = Vec3{state.npos[0], state.npos[1], state.npos[2]};
    keepsWay = true;
    return true;
}

bool NavMeshSystem::NearestOnMesh(Vec3 point, Vec3& onMesh) const {
    return _state->Nearest(point, onMesh) != 0;
}

bool NavMeshSystem::TargetPending(int crowdIndex) const {
    const dtCrowdAgent* agent = _state->crowd->getAgent(crowdIndex);
    return agent->targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
           agent->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           agent->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

void NavMeshSystem::ResetMoveTarget(int crowdIndex) {
    _state->crowd->resetMoveTarget(crowdIndex);
}

}  // namespace engine
