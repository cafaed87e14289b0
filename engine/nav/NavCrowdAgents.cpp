// SPDX-License-Identifier: MIT
// The agents' bookkeeping around the crowd, on every platform: joining and leaving it, following code that
// moves their nodes, handing over destinations, holding stopped agents, arriving, and writing where the crowd
// took them back to their nodes. Each platform's Detour keeps the crowd itself (NavCrowd.cpp on desktop,
// web/NavOnWasm.cpp in the browser) behind the Crowd* steps.
#include <algorithm>

#include "engine/core/Log.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/scene/Node.h"

namespace engine {

// Keeps each agent's node and its place in the crowd in agreement. The last position written to a
// node is kept in _syncedPosition; when the node stands elsewhere, other code has moved it, and
// FollowNode puts the agent there in the crowd first. UpdateAgents hands changes to the crowd,
// runs one CrowdStep, then writes the results back, in that order. A _crowdIndex below zero marks
// an agent that is listed but has no place in the crowd. A way to be asked for is only flagged in
// _requestPending until UpdateAgents hands it over.
void NavMeshSystem::Add(NavAgent& agent) {
    agent._system = this;
    agent._crowdIndex = -1;
    // ReaddAgents comes here with agents that are already listed, so the search keeps them from
    // being listed twice.
    if (std::find(_agents.begin(), _agents.end(), &agent) == _agents.end()) _agents.push_back(&agent);
    // A fresh place in the crowd knows nothing of a destination set earlier, so it is asked for
    // again.
    if (agent._hasDestination) agent._requestPending = true;
    // Without a mesh the agent stays listed with index -1, and the next successful Build adds it
    // through ReaddAgents.
    if (!IsBuilt()) return;
    Vec3 onMesh{0.0f};
    const int index = CrowdAdd(agent, agent.GetTransform().Position(), onMesh);
    if (index == kOffTheMesh) {
        Log::Warning("nav: NavAgent on " + agent.GetNode().Path() +
                     " is not near the navigation mesh; it will not move");
        return;
    }
    if (index < 0) {
        Log::Warning("nav: the crowd is full (" + std::to_string(kMaxAgents) + " agents); NavAgent on " +
                     agent.GetNode().Path() + " will not move");
        return;
    }
    agent._crowdIndex = index;
    // The same order as wanted in UpdateAgents, which compares the two arrays element by element.
    agent._appliedParams[0] = agent.speed;
    agent._appliedParams[1] = agent.acceleration;
    agent._appliedParams[2] = agent.radius;
    agent._appliedParams[3] = agent.height;
    // An agent joins as a moving one; if isStopped is already set, the next update sees the
    // difference and pins it.
    agent._appliedStopped = false;
    agent._pinned = onMesh;
    agent.GetTransform().SetPosition(onMesh + Vec3{0.0f, agent.baseOffset, 0.0f});
    // Read back from the transform, not taken from the sum above, because later checks compare it
    // exactly with Position().
    agent._syncedPosition = agent.GetTransform().Position();
}

void NavMeshSystem::Remove(NavAgent& agent) {
    if (agent._crowdIndex >= 0 && IsBuilt()) CrowdRemove(agent._crowdIndex);
    agent._crowdIndex = -1;
    agent._system = nullptr;
    std::erase(_agents, &agent);
}

void NavMeshSystem::ReaddAgents() {
    // Goes through a copy, so the loop holds even if _agents changes while agents are added.
    for (NavAgent* agent : std::vector<NavAgent*>(_agents)) Add(*agent);
}

void NavMeshSystem::FollowNode(NavAgent& agent) {
    Vec3 onMesh{0.0f};
    // Where the crowd finds no place, the old pin and any pending request stay as they were.
    if (!CrowdPlace(agent._crowdIndex, agent.GetTransform().Position(), onMesh)) return;
    agent._pinned = onMesh;
    if (agent._hasDestination) agent._requestPending = true;
}

void NavMeshSystem::MoveAgent(NavAgent& agent, Vec3 offset) {
    Transform& transform = agent.GetTransform();
    if (!IsBuilt() || agent._crowdIndex < 0) {
        transform.SetPosition(transform.Position() + offset);
        return;
    }
    // The offset must start from where the node is now, not from where the crowd last had it.
    if (transform.Position() != agent._syncedPosition) FollowNode(agent);
    Vec3 reached{0.0f};
    bool keepsWay = false;
    if (!CrowdMoveAlong(agent._crowdIndex, offset, reached, keepsWay)) return;
    agent._pinned = reached;
    // Where the crowd does not keep the rest of the way, it asks for the way again from where the move left
    // it.
    if (!keepsWay && agent._hasDestination && !agent._arrived) agent._requestPending = true;
    transform.SetPosition(reached + Vec3{0.0f, agent.baseOffset, 0.0f});
    agent._syncedPosition = transform.Position();
}

void NavMeshSystem::UpdateAgents(float dt) {
    if (!IsBuilt() || _agents.empty() || dt <= 0.0f) return;

    for (NavAgent* agent : _agents) {
        if (agent->_crowdIndex < 0) continue;
        const int index = agent->_crowdIndex;
        if (agent->GetTransform().Position() != agent->_syncedPosition) FollowNode(*agent);
        const float wanted[4] = {agent->speed, agent->acceleration, agent->radius, agent->height};
        // Exact comparison is enough, since both sides are plain copies of the same fields.
        if (!std::equal(wanted, wanted + 4, agent->_appliedParams)) {
            CrowdSetParams(index, *agent);
            std::copy(wanted, wanted + 4, agent->_appliedParams);
        }
        if (agent->isStopped != agent->_appliedStopped) {
            agent->_appliedStopped = agent->isStopped;
            // Taken when stopping as well as when going on; while stopped, the agent is put back
            // here after each step.
            agent->_pinned = CrowdRead(index).position;
            if (!agent->isStopped && agent->_hasDestination && !agent->_arrived)
                agent->_requestPending = true;
        }
        if (agent->isStopped) {
            CrowdHoldStill(index);
        } else if (agent->_requestPending) {
            Vec3 onMesh{0.0f};
            // The destination becomes the point on the mesh, so the remaining distance is measured
            // to a place that can be reached. The request is cleared even if refused, so it is not
            // repeated each frame.
            if (CrowdRequestTarget(index, agent->_destination, onMesh)) agent->_destination = onMesh;
            agent->_requestPending = false;
        }
    }

    CrowdStep(dt);

    for (NavAgent* agent : _agents) {
        if (agent->_crowdIndex < 0) continue;
        const int index = agent->_crowdIndex;
        if (agent->isStopped) {
            // Held where it stopped, whatever the others' pushing: they walk around it.
            CrowdPin(index, agent->_pinned);
            agent->_velocity = Vec3{0.0f};
            continue;
        }
        CrowdReport report = CrowdRead(index);
        if (agent->_hasDestination && !agent->_arrived && report.targetValid) {
            const float left = CrowdRemaining(index, agent->_destination);
            // A negative value means the crowd has no length to give, and the straight distance
            // stands in for it.
            agent->_remainingDistance =
                left >= 0.0f ? left : glm::distance(report.position, agent->_destination);
            // The floor of 0.01 lets an agent with a stoppingDistance of 0 arrive without hitting
            // the point exactly.
            if (agent->_remainingDistance <= std::max(agent->stoppingDistance, 0.01f)) {
                agent->_arrived = true;
                CrowdArrive(index, report.position);
                // The report was read before the arrival and would still carry the walking speed.
                report.velocity = Vec3{0.0f};
            }
        } else if (agent->_arrived) {
            agent->_remainingDistance = glm::distance(report.position, agent->_destination);
        }

        Transform& transform = agent->GetTransform();
        const Vec3 position = report.position + Vec3{0.0f, agent->baseOffset, 0.0f};
        agent->_velocity = report.velocity;
        const Vec3 flat{agent->_velocity.x, 0.0f, agent->_velocity.z};
        // Only level movement turns the agent, so slopes do not tilt it. Below 0.05 the direction
        // is too unsteady to face, and the rotation is kept.
        if (agent->updateRotation && glm::length(flat) > 0.05f) {
            const Quat turned =
                RotateTowards(transform.Rotation(), LookRotation(flat), agent->angularSpeed * dt);
            transform.SetPositionAndRotation(position, turned);
        } else if (position != transform.Position()) {
            transform.SetPosition(position);
        }
        agent->_syncedPosition = transform.Position();
    }
}

}  // namespace engine
