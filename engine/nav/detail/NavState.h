// SPDX-License-Identifier: MIT
#pragma once
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <array>
#include <memory>

#include "engine/core/Math.h"

namespace engine::detail {

struct NavMeshDeleter {
    void operator()(dtNavMesh* mesh) const { dtFreeNavMesh(mesh); }
};
struct NavQueryDeleter {
    void operator()(dtNavMeshQuery* query) const { dtFreeNavMeshQuery(query); }
};
struct CrowdDeleter {
    void operator()(dtCrowd* crowd) const { dtFreeCrowd(crowd); }
};

// Detour's side of one scene's navigation: the mesh, a query object, the crowd, and scratch space for queries.
struct NavState {
    static constexpr int kMaxPathPolys = 256;  // polygons a path may cross
    static constexpr int kMaxCorners = 128;    // corners a straight path may have

    std::unique_ptr<dtNavMesh, NavMeshDeleter> mesh;
    std::unique_ptr<dtNavMeshQuery, NavQueryDeleter> query;
    std::unique_ptr<dtCrowd, CrowdDeleter> crowd;
    dtQueryFilter filter;
    float extents[3] = {2.0f, 4.0f, 2.0f};  // how far from a point its nearest polygon is looked for
    int polygons = 0;
    int vertices = 0;             // of the built polygon mesh
    int detailVertices = 0;       // of its detail mesh (the surface heights)
    int detailTriangles = 0;
    double buildMilliseconds = 0.0;  // how long the last build took

    mutable std::array<dtPolyRef, kMaxPathPolys> polys{};
    mutable std::array<float, kMaxCorners * 3> corners{};

    // The nearest polygon and point to `point`; 0 when none lies within the extents.
    dtPolyRef Nearest(Vec3 point, Vec3& onMesh) const {
        dtPolyRef ref = 0;
        float nearest[3];
        if (!query || dtStatusFailed(query->findNearestPoly(&point.x, extents, &filter, &ref, nearest))) return 0;
        onMesh = Vec3{nearest[0], nearest[1], nearest[2]};
        return ref;
    }
};

}  // namespace engine::detail
