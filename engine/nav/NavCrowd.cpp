// SPDX-License-Identifier: MIT
#include <DetourCommon.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/nav/detail/NavState.h"
#include "engine/scene/Node.h"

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
    params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                         DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    params.obstacleAvoidanceType = 0;
    params.separationWeight = 2.0f;
    return params;
}

// The agent's way from where it stands to its destination along its corridor, units.
float RemainingAlongCorridor(const detail::NavState& state, const dtCrowdAgent& agent, Vec3 destination) {
    const dtPathCorridor& corridor = agent.corridor;
    const float* target = corridor.getTarget();
    int corners = 0;
    state.query->findStraightPath(agent.npos, target, corridor.getPath(), corridor.getPathCount(), state.corners.data(),
                                  nullptr, nullptr, &corners, detail::NavState::kMaxCorners);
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

void NavMeshSystem::Add(NavAgent& agent) {
    agent._system = this;
    agent._crowdIndex = -1;
    if (std::find(_agents.begin(), _agents.end(), &agent) == _agents.end()) _agents.push_back(&agent);
    if (agent._hasDestination) agent._requestPending = true;
    if (!IsBuilt()) return;
    Vec3 onMesh = agent.GetTransform().Position();
    if (!_state->Nearest(onMesh, onMesh)) {
        Log::Warning("nav: NavAgent on " + agent.GetNode().Path() + " is not near the navigation mesh; it will not move");
        return;
    }
    const dtCrowdAgentParams params = ParamsOf(agent);
    agent._crowdIndex = _state->crowd->addAgent(&onMesh.x, &params);
    if (agent._crowdIndex < 0) {
        Log::Warning("nav: the crowd is full (" + std::to_string(kMaxAgents) + " agents); NavAgent on " +
                     agent.GetNode().Path() + " will not move");
        return;
    }
    agent._appliedParams[0] = agent.speed;
    agent._appliedParams[1] = agent.acceleration;
    agent._appliedParams[2] = agent.radius;
    agent._appliedParams[3] = agent.height;
    agent._appliedStopped = false;
    agent._pinned = onMesh;
    agent.GetTransform().SetPosition(onMesh + Vec3{0.0f, agent.baseOffset, 0.0f});
    agent._syncedPosition = agent.GetTransform().Position();
}

void NavMeshSystem::Remove(NavAgent& agent) {
    if (agent._crowdIndex >= 0 && _state->crowd) _state->crowd->removeAgent(agent._crowdIndex);
    agent._crowdIndex = -1;
    agent._system = nullptr;
    std::erase(_agents, &agent);
}

void NavMeshSystem::ReaddAgents() {
    for (NavAgent* agent : std::vector<NavAgent*>(_agents)) Add(*agent);
}

void NavMeshSystem::FollowNode(NavAgent& agent) {
    Vec3 onMesh = agent.GetTransform().Position();
    const dtPolyRef ref = _state->Nearest(onMesh, onMesh);
    if (!ref) return;
    dtCrowdAgent& state = *_state->crowd->getEditableAgent(agent._crowdIndex);
    state.corridor.reset(ref, &onMesh.x);
    dtVcopy(state.npos, &onMesh.x);
    dtVset(state.vel, 0.0f, 0.0f, 0.0f);
    agent._pinned = onMesh;
    if (agent._hasDestination) agent._requestPending = true;
}

void NavMeshSystem::MoveAgent(NavAgent& agent, Vec3 offset) {
    Transform& transform = agent.GetTransform();
    if (!IsBuilt() || agent._crowdIndex < 0) {
        transform.SetPosition(transform.Position() + offset);
        return;
    }
    if (transform.Position() != agent._syncedPosition) FollowNode(agent);
    dtCrowdAgent& state = *_state->crowd->getEditableAgent(agent._crowdIndex);
    // The corridor walks the surface from where the agent stands (Detour's move along the surface) and keeps
    // the rest of the path, so an agent under way goes on from where the move left it.
    const Vec3 target = Vec3{state.npos[0], state.npos[1], state.npos[2]} + offset;
    if (!state.corridor.movePosition(&target.x, _state->query.get(), &_state->filter)) return;
    dtVcopy(state.npos, state.corridor.getPos());
    const Vec3 reached{state.npos[0], state.npos[1], state.npos[2]};
    agent._pinned = reached;
    transform.SetPosition(reached + Vec3{0.0f, agent.baseOffset, 0.0f});
    agent._syncedPosition = transform.Position();
}

void NavMeshSystem::UpdateAgents(float dt) {
    if (!IsBuilt() || _agents.empty() || dt <= 0.0f) return;
    dtCrowd& crowd = *_state->crowd;

    for (NavAgent* agent : _agents) {
        if (agent->_crowdIndex < 0) continue;
        const int index = agent->_crowdIndex;
        if (agent->GetTransform().Position() != agent->_syncedPosition) FollowNode(*agent);
        const float wanted[4] = {agent->speed, agent->acceleration, agent->radius, agent->height};
        if (!std::equal(wanted, wanted + 4, agent->_appliedParams)) {
            const dtCrowdAgentParams params = ParamsOf(*agent);
            crowd.updateAgentParameters(index, &params);
            std::copy(wanted, wanted + 4, agent->_appliedParams);
        }
        if (agent->isStopped != agent->_appliedStopped) {
            agent->_appliedStopped = agent->isStopped;
            const dtCrowdAgent* state = crowd.getAgent(index);
            agent->_pinned = Vec3{state->npos[0], state->npos[1], state->npos[2]};
            if (!agent->isStopped && agent->_hasDestination && !agent->_arrived) agent->_requestPending = true;
        }
        if (agent->isStopped) {
            const float zero[3] = {0.0f, 0.0f, 0.0f};
            crowd.requestMoveVelocity(index, zero);
        } else if (agent->_requestPending) {
            Vec3 onMesh;
            const dtPolyRef ref = _state->Nearest(agent->_destination, onMesh);
            if (ref) {
                agent->_destination = onMesh;
                crowd.requestMoveTarget(index, ref, &onMesh.x);
            }
            agent->_requestPending = false;
        }
    }

    crowd.update(dt, nullptr);

    for (NavAgent* agent : _agents) {
        if (agent->_crowdIndex < 0) continue;
        dtCrowdAgent& state = *crowd.getEditableAgent(agent->_crowdIndex);
        if (agent->isStopped) {
            // Held where it stopped, whatever the others' pushing: they walk around it.
            dtVcopy(state.npos, &agent->_pinned.x);
            dtVset(state.vel, 0.0f, 0.0f, 0.0f);
            state.corridor.movePosition(state.npos, _state->query.get(), &_state->filter);
            agent->_velocity = Vec3{0.0f};
            continue;
        }
        if (agent->_hasDestination && !agent->_arrived && state.targetState == DT_CROWDAGENT_TARGET_VALID) {
            agent->_remainingDistance = RemainingAlongCorridor(*_state, state, agent->_destination);
            if (agent->_remainingDistance <= std::max(agent->stoppingDistance, 0.01f)) {
                agent->_arrived = true;
                crowd.resetMoveTarget(agent->_crowdIndex);
                dtVset(state.vel, 0.0f, 0.0f, 0.0f);
            }
        } else if (agent->_arrived) {
            agent->_remainingDistance = glm::distance(Vec3{state.npos[0], state.npos[1], state.npos[2]}, agent->_destination);
        }

        Transform& transform = agent->GetTransform();
        const Vec3 position{state.npos[0], state.npos[1] + agent->baseOffset, state.npos[2]};
        agent->_velocity = Vec3{state.vel[0], state.vel[1], state.vel[2]};
        const Vec3 flat{agent->_velocity.x, 0.0f, agent->_velocity.z};
        if (agent->updateRotation && glm::length(flat) > 0.05f) {
            const Quat turned = RotateTowards(transform.Rotation(), LookRotation(flat), agent->angularSpeed * dt);
            transform.SetPositionAndRotation(position, turned);
        } else if (position != transform.Position()) {
            transform.SetPosition(position);
        }
        agent->_syncedPosition = transform.Position();
    }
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
