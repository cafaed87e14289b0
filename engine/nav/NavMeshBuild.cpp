// SPDX-License-Identifier: MIT
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>

#include "engine/core/Log.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/nav/detail/NavState.h"

namespace engine {

namespace {

// Recast's messages go to the game's log under "nav:".
class LogContext final : public rcContext {
public:
    // True turns the context's logging on.
    LogContext() : rcContext(true) {}

protected:
    // Recast's progress messages match neither category and are dropped.
    void doLog(const rcLogCategory category, const char* message, const int /*length*/) override {
        if (category == RC_LOG_ERROR) Log::Error(std::string("nav: ") + message);
        if (category == RC_LOG_WARNING) Log::Warning(std::string("nav: ") + message);
    }
};

// Recast's objects must go back through Recast's own free functions. With these deleters in
// unique_ptr, each early return in Build releases what was allocated so far.
struct HeightfieldDeleter {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactDeleter {
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct ContourDeleter {
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct PolyMeshDeleter {
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct DetailDeleter {
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};

// Detour's filter passes a polygon only if it shares a bit with the include flags, so with a flag
// of zero no path could cross it.
constexpr unsigned short kWalkFlag = 1;  // every built polygon can be walked

}  // namespace

// Turns triangles into a height field, then regions, contours and polygons with Recast, and hands
// those to Detour. Returns false with no mesh in place if a checked step fails, so IsBuilt then
// reports false.
bool NavMeshSystem::Build(const std::vector<Vec3>& vertices, const std::vector<int>& indices,
                          const NavMeshBuildSettings& settings) {
    const auto started = std::chrono::steady_clock::now();
    _settings = settings;
    // The crowd and the query point into the mesh, so they go first. Agents keep their old
    // _crowdIndex until ReaddAgents; until then the IsBuilt checks in MoveAgent, UpdateAgents,
    // Remove and DebugDraw keep it from being used.
    _state->crowd.reset();
    _state->query.reset();
    _state->mesh.reset();
    _state->polygons = 0;
    _state->vertices = 0;
    _state->detailVertices = 0;
    _state->detailTriangles = 0;
    // Fewer than three indices do not make a single triangle.
    if (vertices.empty() || indices.size() < 3) {
        Log::Warning("nav: no static geometry to build a navigation mesh from; agents will not move");
        return false;
    }

    rcConfig config{};
    // A radius of 0.6 gives cells of 0.2; a radius of 0.1 would give 0.033 and is held at 0.05,
    // which bounds the size of the grid.
    config.cs = settings.cellSize > 0.0f ? settings.cellSize : std::max(0.05f, settings.agentRadius / 3.0f);
    config.ch = settings.cellHeight > 0.0f ? settings.cellHeight : config.cs * 0.5f;
    config.walkableSlopeAngle = settings.agentSlope;
    // Sizes become whole cells, rounded to the strict side: height and radius up, climb down. With
    // cs 0.2 and ch 0.1, a height of 1.75 becomes 18 cells, a climb of 0.35 becomes 3 and a radius
    // of 0.5 becomes 3.
    config.walkableHeight = static_cast<int>(std::ceil(settings.agentHeight / config.ch));
    config.walkableClimb = static_cast<int>(std::floor(settings.agentClimb / config.ch));
    config.walkableRadius = static_cast<int>(std::ceil(settings.agentRadius / config.cs));
    // Long border edges are split at 12 units, which is 48 cells at a cell size of 0.25.
    config.maxEdgeLen = static_cast<int>(12.0f / config.cs);
    config.maxSimplificationError = 1.3f;
    // Areas in cells, rounded: 0.64 square units of 0.1 cells is 64 cells, not 63.
    config.minRegionArea = static_cast<int>(std::lround(settings.minRegionArea / (config.cs * config.cs)));
    config.mergeRegionArea =
        static_cast<int>(std::lround(settings.mergeRegionArea / (config.cs * config.cs)));
    // Detour's limit for a polygon; dtCreateNavMeshData refuses more.
    config.maxVertsPerPoly = 6;
    config.detailSampleDist = config.cs * 6.0f;
    config.detailSampleMaxError = config.ch;
    const int vertexCount = static_cast<int>(vertices.size());
    const int triangleCount = static_cast<int>(indices.size() / 3);
    // Recast reads the vertices as one run of floats, so Vec3 must be three packed floats.
    const float* verts = &vertices[0].x;
    rcCalcBounds(verts, vertexCount, config.bmin, config.bmax);
    if (settings.HasVolume()) {
        // Recast clips what it rasterizes to the field's bounds: the volume is the field.
        const Vec3 low = settings.volumeCenter - settings.volumeSize * 0.5f;
        const Vec3 high = settings.volumeCenter + settings.volumeSize * 0.5f;
        for (int axis = 0; axis < 3; ++axis) {
            // The smaller of the two boxes wins on each side, so a volume larger than the geometry
            // does not enlarge the grid.
            config.bmin[axis] = std::max(config.bmin[axis], low[axis]);
            config.bmax[axis] = std::min(config.bmax[axis], high[axis]);
        }
        // No overlap on even one axis leaves an empty box, from which no grid can be made.
        if (config.bmin[0] >= config.bmax[0] || config.bmin[1] >= config.bmax[1] ||
            config.bmin[2] >= config.bmax[2]) {
            Log::Warning(
                "nav: the navigation volume holds none of the static geometry; agents will not move");
            return false;
        }
    }
    rcCalcGridSize(config.bmin, config.bmax, config.cs, &config.width, &config.height);

    LogContext context;
    std::unique_ptr<rcHeightfield, HeightfieldDeleter> solid(rcAllocHeightfield());
    if (!rcCreateHeightfield(&context, *solid, config.width, config.height, config.bmin, config.bmax,
                             config.cs, config.ch)) {
        return false;
    }
    // Zero means not walkable. Triangles that are too steep keep it, yet are still rasterized, so
    // they block the way.
    std::vector<unsigned char> areas(static_cast<std::size_t>(triangleCount), 0);
    rcMarkWalkableTriangles(&context, config.walkableSlopeAngle, verts, vertexCount, indices.data(),
                            triangleCount, areas.data());
    if (!rcRasterizeTriangles(&context, verts, vertexCount, indices.data(), areas.data(), triangleCount,
                              *solid, config.walkableClimb)) {
        return false;
    }
    // The order matters: this filter makes low obstacles such as kerbs walkable and would override
    // the ledge filter if it ran after it. The last one removes floors with too little room above
    // them.
    rcFilterLowHangingWalkableObstacles(&context, config.walkableClimb, *solid);
    rcFilterLedgeSpans(&context, config.walkableHeight, config.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&context, config.walkableHeight, *solid);

    std::unique_ptr<rcCompactHeightfield, CompactDeleter> compact(rcAllocCompactHeightfield());
    if (!rcBuildCompactHeightfield(&context, config.walkableHeight, config.walkableClimb, *solid, *compact))
        return false;
    // The compact field holds all that the later steps need, so the large height field is freed
    // early.
    solid.reset();
    // Walkable ground shrinks by the agent's radius, so paths can be found for the agent's centre
    // as if it were a point. Regions must be made from the shrunken area.
    if (!rcErodeWalkableArea(&context, config.walkableRadius, *compact)) return false;
    // rcBuildRegions grows its regions from these distances, so they must be there first.
    if (!rcBuildDistanceField(&context, *compact)) return false;
    if (!rcBuildRegions(&context, *compact, 0, config.minRegionArea, config.mergeRegionArea)) return false;

    std::unique_ptr<rcContourSet, ContourDeleter> contours(rcAllocContourSet());
    if (!rcBuildContours(&context, *compact, config.maxSimplificationError, config.maxEdgeLen, *contours))
        return false;
    std::unique_ptr<rcPolyMesh, PolyMeshDeleter> polyMesh(rcAllocPolyMesh());
    if (!rcBuildPolyMesh(&context, *contours, config.maxVertsPerPoly, *polyMesh)) return false;
    std::unique_ptr<rcPolyMeshDetail, DetailDeleter> detailMesh(rcAllocPolyMeshDetail());
    if (!rcBuildPolyMeshDetail(&context, *polyMesh, *compact, config.detailSampleDist,
                               config.detailSampleMaxError, *detailMesh)) {
        return false;
    }
    // Checked here because Detour cannot make a mesh from no polygons, and the message can name
    // the sizes that left nothing.
    if (polyMesh->npolys == 0) {
        Log::Warning("nav: the static geometry has no walkable surface for agents of radius " +
                     std::to_string(settings.agentRadius) + " and height " +
                     std::to_string(settings.agentHeight));
        return false;
    }
    for (int i = 0; i < polyMesh->npolys; ++i) {
        // Recast's walkable mark becomes area 0 for Detour. The flags have to be filled in here,
        // as Recast leaves them at zero.
        if (polyMesh->areas[i] == RC_WALKABLE_AREA) polyMesh->areas[i] = 0;
        polyMesh->flags[i] = kWalkFlag;
    }

    dtNavMeshCreateParams params{};
    params.verts = polyMesh->verts;
    params.vertCount = polyMesh->nverts;
    params.polys = polyMesh->polys;
    params.polyAreas = polyMesh->areas;
    params.polyFlags = polyMesh->flags;
    params.polyCount = polyMesh->npolys;
    params.nvp = polyMesh->nvp;
    params.detailMeshes = detailMesh->meshes;
    params.detailVerts = detailMesh->verts;
    params.detailVertsCount = detailMesh->nverts;
    params.detailTris = detailMesh->tris;
    params.detailTriCount = detailMesh->ntris;
    // Detour takes these in world units, so the settings are passed and not the cell counts in
    // config.
    params.walkableHeight = settings.agentHeight;
    params.walkableRadius = settings.agentRadius;
    params.walkableClimb = settings.agentClimb;
    rcVcopy(params.bmin, polyMesh->bmin);
    rcVcopy(params.bmax, polyMesh->bmax);
    params.cs = config.cs;
    params.ch = config.ch;
    // The tree lets Detour find polygons near a point without testing each one.
    params.buildBvTree = true;

    unsigned char* data = nullptr;
    int dataSize = 0;
    if (!dtCreateNavMeshData(&params, &data, &dataSize)) {
        Log::Error("nav: Detour could not make a navigation mesh from " + std::to_string(polyMesh->npolys) +
                   " polygons");
        return false;
    }
    _state->mesh.reset(dtAllocNavMesh());
    // With DT_TILE_FREE_DATA the mesh owns the data once init succeeds and frees it with itself.
    // After a failure it is still ours to free, and dropping the mesh makes IsBuilt false again.
    if (dtStatusFailed(_state->mesh->init(data, dataSize, DT_TILE_FREE_DATA))) {
        dtFree(data);
        _state->mesh.reset();
        return false;
    }
    _state->query.reset(dtAllocNavMeshQuery());
    // At most 2048 search nodes; a search that runs out of them returns a partial path.
    _state->query->init(_state->mesh.get(), 2048);
    _state->crowd.reset(dtAllocCrowd());
    // The second value is the largest agent radius the crowd plans for: a radius of 0.4 gives 1.6,
    // raised to 2, and a radius of 1 gives 4.
    _state->crowd->init(kMaxAgents, std::max(2.0f, settings.agentRadius * 4.0f), _state->mesh.get());
    // Starts from a copy of profile 0, so the values not set here keep Detour's defaults.
    dtObstacleAvoidanceParams avoidance = *_state->crowd->getObstacleAvoidanceParams(0);
    avoidance.velBias = 0.5f;
    avoidance.adaptiveDivs = 5;
    avoidance.adaptiveRings = 2;
    avoidance.adaptiveDepth = 2;
    _state->crowd->setObstacleAvoidanceParams(0, &avoidance);
    _state->polygons = polyMesh->npolys;
    _state->vertices = polyMesh->nverts;
    _state->detailVertices = detailMesh->nverts;
    _state->detailTriangles = detailMesh->ntris;
    // Both grow with the agent above a floor: a height of 1.8 gives 3.6, raised to 4, and a height
    // of 3 gives 6.
    _state->extents[0] = _state->extents[2] = std::max(2.0f, settings.agentRadius * 4.0f);
    _state->extents[1] = std::max(4.0f, settings.agentHeight * 2.0f);

    const auto elapsed =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    _state->buildMilliseconds = elapsed;
    Log::Info("nav: built a navigation mesh of " + std::to_string(polyMesh->npolys) + " polygons from " +
              std::to_string(triangleCount) + " triangles in " + std::to_string(static_cast<int>(elapsed)) +
              " ms");
    // Comes last because Add needs the new mesh and crowd in place. It also gives agents from
    // before the rebuild their new indices.
    ReaddAgents();
    return true;
}

}  // namespace engine
