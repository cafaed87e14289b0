// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/nav/NavPath.h"
#include "engine/scene/SceneSystem.h"

namespace engine {

class NavAgent;
class Scene;
struct DebugDrawList;
namespace detail {
struct NavState;
}

// How a navigation mesh is built (NavMeshSettings carries these per scene).
struct NavMeshBuildSettings {
    float agentRadius = 0.4f;       // units
    float agentHeight = 1.8f;       // units
    float agentClimb = 0.4f;        // units
    float agentSlope = 45.0f;       // degrees
    float cellSize = 0.0f;          // units; 0: agentRadius / 3
    float cellHeight = 0.0f;        // units; 0: cellSize / 2
    float minRegionArea = 0.5f;     // square units
    float mergeRegionArea = 20.0f;  // square units: regions smaller than this merge into a neighbour
    Vec3 volumeCenter{0.0f};        // world centre of the box the mesh is built in
    Vec3 volumeSize{0.0f};          // its size, units; zero: all the static geometry, wherever it lies

    // Whether the mesh is kept to the box (a size above 0 on every axis).
    bool HasVolume() const { return volumeSize.x > 0.0f && volumeSize.y > 0.0f && volumeSize.z > 0.0f; }
};

// The scene's navigation mesh and its walking agents (one per scene, `scene.System<NavMeshSystem>()`). The
// mesh is built with Recast from the scene's static geometry (enabled, solid colliders without a rigid body)
// once the scene has loaded, for the NavMeshSettings in the scene; paths and probes are Detour queries. In
// the frame's Navigation step the agents advance together in a DetourCrowd, avoiding each other.
class NavMeshSystem final : public SceneSystem {
public:
    static constexpr int kMaxAgents = 64;

    explicit NavMeshSystem(Scene& scene);
    ~NavMeshSystem() override;
    NavMeshSystem(const NavMeshSystem&) = delete;
    NavMeshSystem& operator=(const NavMeshSystem&) = delete;

    void OnSceneLoaded() override;
    std::string_view Name() const override { return "navigation mesh"; }
    FrameSteps Steps() const override { return {FrameStep::Navigation}; }
    void OnFrameStep(FrameStep step) override;

    // Builds from the scene's static colliders; false (logged) when there is nothing walkable.
    bool Build();
    // Builds from the given world-space triangles (three indices each).
    bool Build(const std::vector<Vec3>& vertices, const std::vector<int>& indices,
               const NavMeshBuildSettings& settings);
    bool IsBuilt() const;
    int PolygonCount() const;
    int VertexCount() const;
    // The detail mesh that carries the surface's heights: its vertices and triangles.
    int DetailVertexCount() const;
    int DetailTriangleCount() const;
    // Wall-clock milliseconds the last successful build took (0 before one).
    double BuildMilliseconds() const;
    const NavMeshBuildSettings& Settings() const { return _settings; }

    // The path from `from` to `to`, both snapped onto the mesh; its status says whether it arrives.
    NavPathStatus FindPath(Vec3 from, Vec3 to, NavPath& path) const;
    // The nearest point of the mesh within maxDistance of `point`.
    std::optional<Vec3> SamplePosition(Vec3 point, float maxDistance) const;
    // Walks straight along the surface from `from` toward `to`; the mesh edge that stops it, if any.
    std::optional<NavRaycastHit> Raycast(Vec3 from, Vec3 to) const;

    // The mesh's polygons as translucent triangles and their edges, and each agent's way ahead as lines.
    void DebugDraw(DebugDrawList& out) const;

    // For NavAgent: joining and leaving the crowd.
    void Add(NavAgent& agent);
    void Remove(NavAgent& agent);
    // For NavAgent::Move: walks the agent along the surface by `offset`.
    void MoveAgent(NavAgent& agent, Vec3 offset);
    // For NavAgent: the nearest point of the mesh to `point` (false when there is none), whether the crowd
    // still works out the agent's path, and dropping the agent's move target.
    bool NearestOnMesh(Vec3 point, Vec3& onMesh) const;
    bool TargetPending(int crowdIndex) const;
    void ResetMoveTarget(int crowdIndex);
    detail::NavState& State() const { return *_state; }

private:
    void UpdateAgents(float dt);
    // The node was placed by code since the agent last wrote it: the agent goes where it went.
    void FollowNode(NavAgent& agent);
    void ReaddAgents();

    // The crowd as each platform's Detour keeps it; the agents' bookkeeping around it is shared.
    static constexpr int kOffTheMesh = -2;  // CrowdAdd: no polygon near the agent (-1: the crowd is full)
    struct CrowdReport {
        Vec3 position{0.0f};  // on the mesh
        Vec3 velocity{0.0f};
        bool targetValid = false;  // the crowd has the agent's way to its target
    };
    // Joins the crowd at the mesh point nearest `at` (written to onMesh): the agent's index, or kOffTheMesh
    // or -1.
    int CrowdAdd(const NavAgent& agent, Vec3 at, Vec3& onMesh);
    void CrowdRemove(int index);
    void CrowdSetParams(int index, const NavAgent& agent);
    // Stands the agent afresh at the mesh point nearest `at`, still; false when no polygon is near.
    bool CrowdPlace(int index, Vec3 at, Vec3& onMesh);
    void CrowdHoldStill(int index);
    // Heads the agent for the mesh point nearest `destination`; false when none is near.
    bool CrowdRequestTarget(int index, Vec3 destination, Vec3& onMesh);
    void CrowdStep(float dt);
    CrowdReport CrowdRead(int index) const;
    // Puts a stopped agent back where it stopped after the crowd's step.
    void CrowdPin(int index, Vec3 at);
    // How far the agent still walks to `destination` along the mesh; below 0 when that is not known.
    float CrowdRemaining(int index, Vec3 destination) const;
    // The agent has arrived at `at`: it drops its target and stands.
    void CrowdArrive(int index, Vec3 at);
    // Walks the agent along the surface by `offset`; keepsWay says whether the crowd kept the rest of its
    // way.
    bool CrowdMoveAlong(int index, Vec3 offset, Vec3& reached, bool& keepsWay);

    Scene* _scene;
    std::unique_ptr<detail::NavState> _state;
    NavMeshBuildSettings _settings;
    std::vector<NavAgent*> _agents;  // enabled agents, in the crowd once the mesh exists
};

}  // namespace engine
