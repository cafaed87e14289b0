// SPDX-License-Identifier: MIT
// The browser build's navigation: the same components and system as on desktop, with Recast/Detour running
// as the npm build for WebAssembly beside the game (web/page/gingerpaw-nav.js, loaded by the page before the
// game starts). The game computes the build's configuration exactly as on desktop and hands the scene's
// triangles over; the mesh, the queries and the crowd live on the other side, named by a handle.
#include <emscripten.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/physics/DebugDraw.h"
#include "engine/scene/FieldTable.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

// clang-format off
// gpViews renews the game's memory views for the page's side: a threaded game's memory may have grown on
// another thread (the build rewrites each HEAP use here to check for that first).
EM_JS(int, gp_nav_ready, (), {
    Module.gpViews = () => HEAPU8.length;
    return Module.gpNav ? 1 : 0;
});
// config holds 25 floats that the page reads by position, in the order Build lays them out. The
// result is a handle above 0, or -1 when nothing is walkable; counts receives four integers.
EM_JS(int, gp_nav_build, (const float* vertices, int vertexCount, const int* indices, int indexCount,
                          const float* config, int* counts),
      { return Module.gpNav.build(Module, vertices, vertexCount, indices, indexCount, config, counts); });
// Checks Module.gpNav itself, while the calls below use it unchecked and rely on Build having
// passed gp_nav_ready before there is a handle.
EM_JS(void, gp_nav_release, (int mesh), { if (Module.gpNav) Module.gpNav.release(mesh); });
EM_JS(int, gp_nav_nearest, (int mesh, float x, float y, float z, float* out),
      { return Module.gpNav.nearestPoint(Module, mesh, x, y, z, out); });
// out needs room for maxCorners * 3 floats, as each corner takes three.
EM_JS(int, gp_nav_find_path, (int mesh, float fx, float fy, float fz, float tx, float ty, float tz, float* out,
                              int maxCorners),
      { return Module.gpNav.findPath(Module, mesh, fx, fy, fz, tx, ty, tz, out, maxCorners); });
EM_JS(int, gp_nav_raycast, (int mesh, float fx, float fy, float fz, float tx, float ty, float tz, float* out),
      { return Module.gpNav.raycast(Module, mesh, fx, fy, fz, tx, ty, tz, out); });
EM_JS(int, gp_nav_add_agent, (int mesh, float x, float y, float z, const float* params, float* out),
      { return Module.gpNav.addAgent(Module, mesh, x, y, z, params, out); });
EM_JS(void, gp_nav_update_agent, (int mesh, int index, const float* params),
      { Module.gpNav.updateAgent(Module, mesh, index, params); });
EM_JS(void, gp_nav_remove_agent, (int mesh, int index), { Module.gpNav.removeAgent(mesh, index); });
EM_JS(int, gp_nav_request_target, (int mesh, int index, float x, float y, float z, float* out),
      { return Module.gpNav.requestTarget(Module, mesh, index, x, y, z, out); });
EM_JS(void, gp_nav_hold_still, (int mesh, int index), { Module.gpNav.holdStill(mesh, index); });
EM_JS(void, gp_nav_reset_target, (int mesh, int index), { Module.gpNav.resetTarget(mesh, index); });
EM_JS(void, gp_nav_update, (int mesh, float dt), { Module.gpNav.update(mesh, dt); });
EM_JS(void, gp_nav_read_agent, (int mesh, int index, float* out), { Module.gpNav.readAgent(Module, mesh, index, out); });
EM_JS(int, gp_nav_place, (int mesh, int index, float x, float y, float z, float* out),
      { return Module.gpNav.place(Module, mesh, index, x, y, z, out); });
EM_JS(int, gp_nav_move_agent, (int mesh, int index, float dx, float dy, float dz, float* out),
      { return Module.gpNav.moveAgent(Module, mesh, index, dx, dy, dz, out); });
EM_JS(float, gp_nav_remaining, (int mesh, int index, float x, float y, float z),
      { return Module.gpNav.remaining(mesh, index, x, y, z); });
EM_JS(int, gp_nav_debug_mesh, (int mesh, float* out, int capacity),
      { return Module.gpNav.debugMesh(Module, mesh, out, capacity); });
EM_JS(int, gp_nav_agent_corners, (int mesh, int index, float* out, int maxCorners),
      { return Module.gpNav.agentCorners(Module, mesh, index, out, maxCorners); });
// Looks the page's state numbers up by name, so they are not repeated on this side. The list must
// keep the order of the TargetState enum, whose values index it.
EM_JS(int, gp_nav_target_state, (int which), {
    const s = Module.gpNav.targetStates;
    return [s.requesting, s.waitingForQueue, s.waitingForPath, s.valid][which];
});
// clang-format on

namespace engine {
namespace detail {

// The browser's side of one scene's navigation: the handle of the mesh, query and crowd beside the game.
struct NavState {
    // Sizes the stack buffers in FindPath and DebugDraw, 128 * 3 = 384 floats each, and is passed
    // along as the limit on what the page may write.
    static constexpr int kMaxCorners = 128;  // corners a straight path may have

    int mesh = 0;  // 0: none built
    int polygons = 0;
    int vertices = 0;
    int detailVertices = 0;
    int detailTriangles = 0;
    double buildMilliseconds = 0.0;
    mutable std::vector<float> debugMesh;  // the mesh as Detour's debug drawing draws it, read once per mesh

    ~NavState() { Release(); }
    // Can be called repeatedly, since the handle is zeroed once released. Clearing debugMesh makes
    // the next DebugDraw read the new mesh; the counts are left for Build to reset.
    void Release() {
        if (mesh) gp_nav_release(mesh);
        mesh = 0;
        debugMesh.clear();
    }
    // The mesh point nearest `point`, as on desktop: false when no polygon lies within the extents.
    bool Nearest(Vec3 point, Vec3& onMesh) const {
        // Handle 0 never reaches the page, so probes before a build fail here even when the page's
        // module did not load.
        if (!mesh) return false;
        float out[3];
        if (!gp_nav_nearest(mesh, point.x, point.y, point.z, out)) return false;
        onMesh = Vec3{out[0], out[1], out[2]};
        return true;
    }
};

}  // namespace detail

namespace {

// What the crowd reports of an agent after a step.
struct AgentReport {
    Vec3 position{0.0f};
    Vec3 velocity{0.0f};
    int targetState = 0;
};

// The page answers with seven floats: position, velocity and the target state, which travels as a
// float and is cast back.
AgentReport Read(int mesh, int index) {
    float out[7];
    gp_nav_read_agent(mesh, index, out);
    return AgentReport{Vec3{out[0], out[1], out[2]}, Vec3{out[3], out[4], out[5]}, static_cast<int>(out[6])};
}

enum TargetState { kRequesting, kWaitingForQueue, kWaitingForPath, kValid };

// The four codes are fetched on the first call and kept in the static array, so later comparisons
// need no call into the page. That first call needs Module.gpNav to be present.
int StateCode(TargetState which) {
    static const int codes[4] = {gp_nav_target_state(kRequesting), gp_nav_target_state(kWaitingForQueue),
                                 gp_nav_target_state(kWaitingForPath), gp_nav_target_state(kValid)};
    return codes[which];
}

}  // namespace

bool NavMeshSystem::NearestOnMesh(Vec3 point, Vec3& onMesh) const {
    return _state->Nearest(point, onMesh);
}

// An agent with a valid way is not pending, and neither is one in a state outside these three.
bool NavMeshSystem::TargetPending(int crowdIndex) const {
    const int state = Read(_state->mesh, crowdIndex).targetState;
    return state == StateCode(kRequesting) || state == StateCode(kWaitingForQueue) ||
           state == StateCode(kWaitingForPath);
}

void NavMeshSystem::ResetMoveTarget(int crowdIndex) {
    gp_nav_reset_target(_state->mesh, crowdIndex);
}

NavMeshSystem::NavMeshSystem(Scene& scene) : _scene(&scene), _state(std::make_unique<detail::NavState>()) {}

NavMeshSystem::~NavMeshSystem() {
    // The loop runs over a copy so that Remove can shrink _agents without invalidating the
    // iteration. It happens before _state is destroyed, while the mesh handle is still live.
    for (NavAgent* agent : std::vector<NavAgent*>(_agents)) Remove(*agent);
}

bool NavMeshSystem::Build(const std::vector<Vec3>& vertices, const std::vector<int>& indices,
                          const NavMeshBuildSettings& settings) {
    const auto started = std::chrono::steady_clock::now();
    _settings = settings;
    // The indices belong to the old mesh's crowd, which goes with Release. At -1 the agents count
    // as outside any crowd, and they stay so if this build fails.
    for (NavAgent* agent : _agents) agent->_crowdIndex = -1;
    // The old mesh goes before any check, so a failed build leaves no mesh and zero counts.
    // buildMilliseconds is kept, as it describes the last successful build.
    _state->Release();
    _state->polygons = 0;
    _state->vertices = 0;
    _state->detailVertices = 0;
    _state->detailTriangles = 0;
    // Besides refusing input without a single triangle, this guards the vertices[0] reads below.
    if (vertices.empty() || indices.size() < 3) {
        Log::Warning("nav: no static geometry to build a navigation mesh from; agents will not move");
        return false;
    }
    if (!gp_nav_ready()) {
        Log::Error("nav: the page did not load Recast/Detour (gingerpaw-nav.js); agents will not move");
        return false;
    }

    // The configuration is the desktop's, step for step.
    const float cs =
        settings.cellSize > 0.0f ? settings.cellSize : std::max(0.05f, settings.agentRadius / 3.0f);
    // With a radius of 0.6 and both sizes left at 0, cs is 0.2 and ch is 0.1. A radius of 0.1
    // would give cs 0.033, which the lower limit raises to 0.05.
    const float ch = settings.cellHeight > 0.0f ? settings.cellHeight : cs * 0.5f;
    // The box starts at a real vertex instead of the origin, so geometry far from the origin does
    // not get a field stretching back to it.
    Vec3 low = vertices[0];
    Vec3 high = vertices[0];
    for (const Vec3& v : vertices) {
        low = glm::min(low, v);
        high = glm::max(high, v);
    }
    if (settings.HasVolume()) {
        // Recast clips what it rasterizes to the field's bounds: the volume is the field.
        low = glm::max(low, settings.volumeCenter - settings.volumeSize * 0.5f);
        high = glm::min(high, settings.volumeCenter + settings.volumeSize * 0.5f);
        // Low at or above high on an axis means the boxes do not overlap there. Geometry from x 0
        // to 10 with a volume from 15 to 25 gives low 15 and high 10, and the build stops.
        if (low.x >= high.x || low.y >= high.y || low.z >= high.z) {
            Log::Warning(
                "nav: the navigation volume holds none of the static geometry; agents will not move");
            return false;
        }
    }
    // Order matters, since the page reads these by position. Height and radius round up to whole
    // cells and climb rounds down, so rounding never makes the agent smaller or a better climber.
    // With cs 0.25 and ch 0.125, a height of 1.8 is 14.4 and becomes 15, a climb of 0.4 is 3.2 and
    // becomes 3, and a radius of 0.4 is 1.6 and becomes 2. The grid's width and depth round to the
    // nearest cell: 10.1 units are 40.4 cells, so 40.
    const float config[25] = {
        cs,
        ch,
        settings.agentSlope,
        std::ceil(settings.agentHeight / ch),
        std::floor(settings.agentClimb / ch),
        std::ceil(settings.agentRadius / cs),
        static_cast<float>(static_cast<int>(12.0f / cs)),
        1.3f,
        // Areas in cells, rounded: 0.64 square units of 0.1 cells is 64 cells, not 63.
        static_cast<float>(std::lround(settings.minRegionArea / (cs * cs))),
        static_cast<float>(std::lround(settings.mergeRegionArea / (cs * cs))),
        6.0f,
        cs * 6.0f,
        ch,
        low.x,
        low.y,
        low.z,
        high.x,
        high.y,
        high.z,
        static_cast<float>(static_cast<int>((high.x - low.x) / cs + 0.5f)),
        static_cast<float>(static_cast<int>((high.z - low.z) / cs + 0.5f)),
        settings.agentHeight,
        settings.agentRadius,
        settings.agentClimb,
        static_cast<float>(kMaxAgents),
    };
    int counts[4] = {0, 0, 0, 0};
    // Passing the address of the first x hands the vertices over as one run of floats, which needs
    // Vec3 to be three packed floats.
    const int mesh = gp_nav_build(&vertices[0].x, static_cast<int>(vertices.size()), indices.data(),
                                  static_cast<int>(indices.size()), config, counts);
    if (mesh == -1) {
        Log::Warning("nav: the static geometry has no walkable surface for agents of radius " +
                     std::to_string(settings.agentRadius) + " and height " +
                     std::to_string(settings.agentHeight));
        return false;
    }
    // Handle 0 stands for no mesh throughout this code, so it can't be accepted as a result; the
    // state stays as cleared above.
    if (mesh <= 0) return false;
    _state->mesh = mesh;
    _state->polygons = counts[0];
    _state->vertices = counts[1];
    _state->detailVertices = counts[2];
    _state->detailTriangles = counts[3];
    // The time covers the checks, the configuration and the page's build, but not putting the
    // agents back into the crowd.
    const auto elapsed =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    _state->buildMilliseconds = elapsed;
    Log::Info("nav: built a navigation mesh of " + std::to_string(counts[0]) + " polygons from " +
              std::to_string(indices.size() / 3) + " triangles in " +
              std::to_string(static_cast<int>(elapsed)) + " ms");
    // Has to follow the storing of the handle, because CrowdAdd passes _state->mesh to the page.
    ReaddAgents();
    return true;
}

bool NavMeshSystem::IsBuilt() const {
    return _state->mesh != 0;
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
    return _state->buildMilliseconds;
}

NavPathStatus NavMeshSystem::FindPath(Vec3 from, Vec3 to, NavPath& path) const {
    // Resetting first means a NavPath used again never keeps corners or a status from an earlier
    // search.
    path.corners.clear();
    path.status = NavPathStatus::Invalid;
    if (!IsBuilt()) return path.status;
    float corners[detail::NavState::kMaxCorners * 3];
    const int count = gp_nav_find_path(_state->mesh, from.x, from.y, from.z, to.x, to.y, to.z, corners,
                                       detail::NavState::kMaxCorners);
    if (count == 0) return path.status;
    // The sign carries the status and the size the number of corners: 5 is a complete path of five
    // corners, -5 a partial one of five, and 0 no path.
    const int n = std::abs(count);
    path.corners.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        path.corners.push_back(Vec3{corners[i * 3], corners[i * 3 + 1], corners[i * 3 + 2]});
    path.status = count < 0 ? NavPathStatus::Partial : NavPathStatus::Complete;
    return path.status;
}

std::optional<Vec3> NavMeshSystem::SamplePosition(Vec3 point, float maxDistance) const {
    Vec3 onMesh;
    // No search range is passed to the page, so maxDistance can only narrow what Nearest finds,
    // not widen it. A mesh point 1 unit away is refused for a maxDistance of 0.5.
    if (!_state->Nearest(point, onMesh)) return std::nullopt;
    if (glm::distance(point, onMesh) > maxDistance) return std::nullopt;
    return onMesh;
}

std::optional<NavRaycastHit> NavMeshSystem::Raycast(Vec3 from, Vec3 to) const {
    if (!IsBuilt()) return std::nullopt;
    float out[6];
    if (!gp_nav_raycast(_state->mesh, from.x, from.y, from.z, to.x, to.y, to.z, out)) return std::nullopt;
    Vec3 start;
    // Distance is measured from the start snapped onto the mesh, so height above it does not
    // count. Starting 1 unit above the mesh with the edge 3 units along gives 3, not 3.16.
    _state->Nearest(from, start);
    NavRaycastHit hit;
    hit.point = Vec3{out[0], out[1], out[2]};
    hit.normal = Vec3{out[3], out[4], out[5]};
    hit.distance = glm::distance(start, hit.point);
    return hit;
}

void NavMeshSystem::DebugDraw(DebugDrawList& out) const {
    if (!IsBuilt()) return;
    if (_state->debugMesh.empty()) {
        // The first call, with no buffer, only asks how many floats the mesh needs; the second
        // fills the buffer sized from that answer.
        const int size = gp_nav_debug_mesh(_state->mesh, nullptr, 0);
        _state->debugMesh.resize(static_cast<std::size_t>(size));
        gp_nav_debug_mesh(_state->mesh, _state->debugMesh.data(), size);
    }
    // Detour's drawing comes in groups of points, lines, triangles or quads; each of them takes the colour
    // of its first vertex, as the desktop's drawing does.
    const std::vector<float>& numbers = _state->debugMesh;
    std::size_t at = 0;
    // Each group is a kind, a vertex count and then seven floats per vertex: position and colour.
    // Two triangles make a group of 2 + 6 * 7 = 44 numbers.
    while (at + 2 <= numbers.size()) {
        const int kind = static_cast<int>(numbers[at]);
        const std::size_t count = static_cast<std::size_t>(numbers[at + 1]);
        const float* v = &numbers[at + 2];
        // The cursor moves past the group before it is drawn, so the next check proves all its
        // vertices are inside the buffer; a cut-off group ends the drawing.
        at += 2 + count * 7;
        if (at > numbers.size()) break;
        const auto point = [v](std::size_t i) { return Vec3{v[i * 7], v[i * 7 + 1], v[i * 7 + 2]}; };
        const auto color = [v](std::size_t i) {
            return Color{v[i * 7 + 3], v[i * 7 + 4], v[i * 7 + 5], v[i * 7 + 6]};
        };
        // Vertices per shape: two for a line, three for a triangle, four for a quad. Other kinds
        // step by one and match no branch below, so points are not drawn.
        const std::size_t each = kind == 0 ? 2 : kind == 1 ? 3 : kind == 2 ? 4 : 1;
        // Vertices left over at the end that do not fill a whole shape are skipped.
        for (std::size_t i = 0; i + each <= count; i += each) {
            if (kind == 0) out.AddLine(point(i), point(i + 1), color(i));
            if (kind == 1) out.AddTriangle(point(i), point(i + 1), point(i + 2), color(i));
            // A quad is split along the diagonal from its first to its third corner, and both
            // halves share the first corner's colour.
            if (kind == 2) {
                out.AddTriangle(point(i), point(i + 1), point(i + 2), color(i));
                out.AddTriangle(point(i), point(i + 2), point(i + 3), color(i));
            }
        }
    }
    // Each moving agent's way ahead, from where it stands through its next corners.
    const Color pathColor{1.0f, 0.8f, 0.1f, 1.0f};
    for (const NavAgent* agent : _agents) {
        // Agents without a place in the crowd have no corners to ask for, and -1 is no index the
        // page could look up.
        if (agent->_crowdIndex < 0) continue;
        float corners[detail::NavState::kMaxCorners * 3];
        const int count =
            gp_nav_agent_corners(_state->mesh, agent->_crowdIndex, corners, detail::NavState::kMaxCorners);
        // The line starts at the crowd's own position for the agent, so it lies on the mesh like
        // the corners that follow.
        Vec3 previous = Read(_state->mesh, agent->_crowdIndex).position;
        for (int i = 0; i < count; ++i) {
            const Vec3 corner{corners[i * 3], corners[i * 3 + 1], corners[i * 3 + 2]};
            out.AddLine(previous, corner, pathColor);
            previous = corner;
        }
    }
}

namespace {
// The page reads these four by position, both when an agent joins and when its parameters change,
// so the order must match there.
void ParamsOf(const NavAgent& agent, float out[4]) {
    out[0] = agent.radius;
    out[1] = agent.height;
    out[2] = agent.acceleration;
    out[3] = agent.speed;
}
}  // namespace

int NavMeshSystem::CrowdAdd(const NavAgent& agent, Vec3 at, Vec3& onMesh) {
    float params[4];
    ParamsOf(agent, params);
    float out[3];
    const int index = gp_nav_add_agent(_state->mesh, at.x, at.y, at.z, params, out);
    // The page's -2 is kept apart from other failures so a caller can tell an agent off the mesh
    // from a full crowd. onMesh is written only when the agent joined.
    if (index == -2) return kOffTheMesh;
    if (index >= 0) onMesh = Vec3{out[0], out[1], out[2]};
    return index < 0 ? -1 : index;
}

void NavMeshSystem::CrowdRemove(int index) {
    gp_nav_remove_agent(_state->mesh, index);
}

// All four parameters are sent again, whichever of them changed.
void NavMeshSystem::CrowdSetParams(int index, const NavAgent& agent) {
    float params[4];
    ParamsOf(agent, params);
    gp_nav_update_agent(_state->mesh, index, params);
}

// On failure onMesh keeps what the caller had in it; out is copied only after the page reports
// success.
bool NavMeshSystem::CrowdPlace(int index, Vec3 at, Vec3& onMesh) {
    float out[3];
    if (!gp_nav_place(_state->mesh, index, at.x, at.y, at.z, out)) return false;
    onMesh = Vec3{out[0], out[1], out[2]};
    return true;
}

void NavMeshSystem::CrowdHoldStill(int index) {
    gp_nav_hold_still(_state->mesh, index);
}

// Like CrowdPlace, leaves onMesh untouched when the request fails.
bool NavMeshSystem::CrowdRequestTarget(int index, Vec3 destination, Vec3& onMesh) {
    float out[3];
    if (!gp_nav_request_target(_state->mesh, index, destination.x, destination.y, destination.z, out))
        return false;
    onMesh = Vec3{out[0], out[1], out[2]};
    return true;
}

void NavMeshSystem::CrowdStep(float dt) {
    gp_nav_update(_state->mesh, dt);
}

// Reduces the page's state number to whether the way is valid, so code shared between platforms
// never sees the numbers themselves.
NavMeshSystem::CrowdReport NavMeshSystem::CrowdRead(int index) const {
    const AgentReport report = Read(_state->mesh, index);
    return CrowdReport{report.position, report.velocity, report.targetState == StateCode(kValid)};
}

// Pinning is a fresh placement at the same spot after each step. The snapped point and the result
// are dropped, as the caller already holds the position.
void NavMeshSystem::CrowdPin(int index, Vec3 at) {
    Vec3 held;
    CrowdPlace(index, at, held);
}

float NavMeshSystem::CrowdRemaining(int index, Vec3 destination) const {
    return gp_nav_remaining(_state->mesh, index, destination.x, destination.y, destination.z);
}

// The target is dropped before the agent is placed, so it stands there with nothing left to walk
// to.
void NavMeshSystem::CrowdArrive(int index, Vec3 at) {
    gp_nav_reset_target(_state->mesh, index);
    Vec3 stood;
    CrowdPlace(index, at, stood);
}

bool NavMeshSystem::CrowdMoveAlong(int index, Vec3 offset, Vec3& reached, bool& keepsWay) {
    // Detour's move along the surface from where the agent stands; its corridor starts afresh there, so the
    // crowd is asked for the way to the destination again.
    float out[3];
    // On failure neither reached nor keepsWay is written, so a caller may read them only after
    // true.
    if (!gp_nav_move_agent(_state->mesh, index, offset.x, offset.y, offset.z, out)) return false;
    reached = Vec3{out[0], out[1], out[2]};
    keepsWay = false;
    return true;
}

}  // namespace engine
