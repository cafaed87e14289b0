// SPDX-License-Identifier: MIT
#include "engine/nav/NavMeshSystem.h"

#include "engine/nav/detail/NavState.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace engine {

// Answers path, nearest point and ray queries against the built mesh, and owns the state that the
// build and the crowd share. Each query first snaps its start to the mesh through Nearest and
// gives up if nothing is near. FindPath and Raycast write into the same buffers in _state although
// they are const, so they must not run at the same time.
NavMeshSystem::NavMeshSystem(Scene& scene) : _scene(&scene), _state(std::make_unique<detail::NavState>()) {
    // All flags are included and none excluded, so any polygon with a nonzero flag can be used.
    _state->filter.setIncludeFlags(0xffff);
    _state->filter.setExcludeFlags(0);
}

NavMeshSystem::~NavMeshSystem() {
    // Remove erases from _agents, so the loop needs a copy. It also clears each agent's _system,
    // which would otherwise point to a destroyed object.
    for (NavAgent* agent : std::vector<NavAgent*>(_agents)) Remove(*agent);
}

bool NavMeshSystem::IsBuilt() const {
    return _state->mesh != nullptr;
}

int NavMeshSystem::PolygonCount() const {
    return _state->polygons;
}

int NavMeshSystem::VertexCount() const {
    return _state->vertices;
}

int NavMeshSystem::DetailVertexCount() const {
    return _state->detailVertices;
}

int NavMeshSystem::DetailTriangleCount() const {
    return _state->detailTriangles;
}

double NavMeshSystem::BuildMilliseconds() const {
    // A failed build leaves this alone, so it still tells the time of the last successful one.
    return _state->buildMilliseconds;
}

// Finds the polygons to cross first, then pulls a straight line through them to get the corners.
// The path is cleared and marked Invalid up front, so each early return leaves it empty.
NavPathStatus NavMeshSystem::FindPath(Vec3 from, Vec3 to, NavPath& path) const {
    path.corners.clear();
    path.status = NavPathStatus::Invalid;
    if (!IsBuilt()) return path.status;
    Vec3 start;
    Vec3 end;
    const dtPolyRef startRef = _state->Nearest(from, start);
    const dtPolyRef endRef = _state->Nearest(to, end);
    if (!startRef || !endRef) return path.status;

    int polyCount = 0;
    const dtStatus status =
        _state->query->findPath(startRef, endRef, &start.x, &end.x, &_state->filter, _state->polys.data(),
                                &polyCount, detail::NavState::kMaxPathPolys);
    if (dtStatusFailed(status) || polyCount == 0) return path.status;
    // A path that ends short of the goal polygon walks to the nearest point of the last one it reaches.
    Vec3 goal = end;
    const bool partial = _state->polys[static_cast<std::size_t>(polyCount - 1)] != endRef;
    if (partial)
        _state->query->closestPointOnPoly(_state->polys[static_cast<std::size_t>(polyCount - 1)], &end.x,
                                          &goal.x, nullptr);

    int cornerCount = 0;
    // With a partial path the goal is the nearest point on the last polygon, as the real end lies
    // outside the polygons given here.
    _state->query->findStraightPath(&start.x, &goal.x, _state->polys.data(), polyCount,
                                    _state->corners.data(), nullptr, nullptr, &cornerCount,
                                    detail::NavState::kMaxCorners);
    path.corners.reserve(static_cast<std::size_t>(cornerCount));
    for (int i = 0; i < cornerCount; ++i) {
        const float* c = &_state->corners[static_cast<std::size_t>(i * 3)];
        path.corners.push_back(Vec3{c[0], c[1], c[2]});
    }
    // Detour's own partial flag counts too.
    path.status = partial || dtStatusDetail(status, DT_PARTIAL_RESULT) ? NavPathStatus::Partial
                                                                       : NavPathStatus::Complete;
    return path.status;
}

std::optional<Vec3> NavMeshSystem::SamplePosition(Vec3 point, float maxDistance) const {
    Vec3 onMesh;
    if (!_state->Nearest(point, onMesh)) return std::nullopt;
    // The distance includes height, so a point 3 above the floor fails with a maxDistance of 2.
    if (glm::distance(point, onMesh) > maxDistance) return std::nullopt;
    return onMesh;
}

std::optional<NavRaycastHit> NavMeshSystem::Raycast(Vec3 from, Vec3 to) const {
    Vec3 start;
    const dtPolyRef startRef = _state->Nearest(from, start);
    if (!startRef) return std::nullopt;
    float t = 0.0f;
    float normal[3] = {0.0f, 0.0f, 0.0f};
    int polyCount = 0;
    const dtStatus status =
        _state->query->raycast(startRef, &start.x, &to.x, &_state->filter, &t, normal, _state->polys.data(),
                               &polyCount, detail::NavState::kMaxPathPolys);
    // Detour reports a very large t when the ray reaches its end without meeting a wall, so that
    // is no hit.
    if (dtStatusFailed(status) || t > 1.0f) return std::nullopt;
    NavRaycastHit hit;
    // Measured from the snapped start, not from the caller's point: over a length of 10, a t of
    // 0.4 puts the hit 4 along the way.
    hit.point = start + (to - start) * t;
    hit.normal = Vec3{normal[0], normal[1], normal[2]};
    hit.distance = glm::distance(start, hit.point);
    return hit;
}

}  // namespace engine
