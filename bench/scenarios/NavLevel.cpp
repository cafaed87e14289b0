// SPDX-License-Identifier: MIT
#include "bench/scenarios/NavLevel.h"

#include <cmath>
#include <string>

#include "engine/nav/NavMeshSystem.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace scenarios {

using engine::Vec3;

namespace {

// Picks start points and paths for a level's walkers on the scene's navigation mesh and gathers
// the walkers' figures for the checks. Both planners work alike: StartFor returns a point snapped
// to the mesh, and Plan picks a target, snaps it the same way, runs FindPath into the caller's
// path and counts the query. The random planner draws from one generator shared by its walkers, so
// the order of the calls decides the targets. The loop planner keeps a next index per walker,
// which StartFor must set up before Plan reads it.
constexpr float kAnyDistance = 1e6f;  // nearest points are limited by the mesh's search box, not by this

float HorizontalDistance(Vec3 a, Vec3 b) { return glm::length(Vec3{a.x - b.x, 0.0f, a.z - b.z}); }

}  // namespace

Vec3 NavLevel::Nearest(engine::Scene& scene, Vec3 point) {
    return scene.System<engine::NavMeshSystem>().SamplePosition(point, kAnyDistance).value_or(point);
}

void NavLevel::AddWalkers(engine::Scene& scene, int count, float speed, WalkPlanner& planner,
                          std::vector<PathWalker*>& walkers) {
    // Emptied first, so the list holds only this call's walkers and position i is the walker with
    // index i.
    walkers.clear();
    for (int i = 0; i < count; ++i) {
        auto& walker = scene.CreateNode("Walker" + std::to_string(i)).AddComponent<PathWalker>();
        walker.index = i;
        walker.speed = speed;
        walker.planner = &planner;
        walkers.push_back(&walker);
    }
}

int NavLevel::Arrivals(const std::vector<PathWalker*>& walkers) {
    int arrivals = 0;
    for (const PathWalker* walker : walkers) arrivals += walker->arrivals;
    return arrivals;
}

int NavLevel::FailedPlans(const std::vector<PathWalker*>& walkers) {
    int failed = 0;
    for (const PathWalker* walker : walkers) failed += walker->failedPlans;
    return failed;
}

std::vector<float> NavLevel::Travelled(const std::vector<PathWalker*>& walkers) {
    std::vector<float> travelled;
    for (const PathWalker* walker : walkers) travelled.push_back(walker->travelled);
    return travelled;
}

void NavLevel::ReportMesh(engine::Scene& scene, ScenarioCheck& check) {
    const engine::NavMeshSystem& nav = scene.System<engine::NavMeshSystem>();
    check.values["nav_vertices"] = nav.VertexCount();
    check.values["nav_polygons"] = nav.PolygonCount();
    check.values["nav_detail_vertices"] = nav.DetailVertexCount();
    check.values["nav_detail_triangles"] = nav.DetailTriangleCount();
    // Rounded to two decimals: 12.3456 becomes 1234.56, then 1235, then 12.35.
    check.values["nav_build_ms"] = std::round(nav.BuildMilliseconds() * 100.0) / 100.0;
    check.Expect(nav.IsBuilt(), "no navigation mesh was built");
}

Vec3 RandomTargets::Draw() {
    // Each draw takes two numbers, x first and then z. Swapping them or adding a draw changes the
    // targets that follow for the same seed.
    const float x = _lcg.Range(-_extent, _extent);
    const float z = _lcg.Range(-_extent, _extent);
    return NavLevel::Nearest(*_scene, Vec3{x, 0.0f, z});
}

Vec3 RandomTargets::StartFor(int /*walker*/) { return Draw(); }

bool RandomTargets::Plan(int /*walker*/, Vec3 from, engine::NavPath& path) {
    const engine::NavMeshSystem& nav = _scene->System<engine::NavMeshSystem>();
    for (int attempt = 0; attempt < kTries; ++attempt) {
        const Vec3 target = Draw();
        ++_queries;
        nav.FindPath(from, target, path);
        // The path is judged by its corners: a single corner leaves nothing to walk, and a path
        // ending 0.5 m from the target is over the 0.3 m tolerance, so another target is drawn.
        if (path.corners.size() >= 2 && HorizontalDistance(path.corners.back(), target) <= kArriveTolerance) return true;
        ++_rejected;
    }
    // A rejected path can still hold corners, so they are dropped before reporting failure.
    path.corners.clear();
    return false;
}

Vec3 WaypointLoop::StartFor(int walker) {
    const auto index = static_cast<std::size_t>(walker);
    // Grows on demand, so walkers may start in any order. With 4 waypoints, walker 5 starts at
    // waypoint 1 (5 % 4) and heads for 2 (6 % 4). The waypoint list must not be empty, as its size
    // is the divisor.
    if (_next.size() <= index) _next.resize(index + 1, 0);
    _next[index] = (index + 1) % _waypoints.size();
    return NavLevel::Nearest(*_scene, _waypoints[index % _waypoints.size()]);
}

bool WaypointLoop::Plan(int walker, Vec3 from, engine::NavPath& path) {
    std::size_t& next = _next[static_cast<std::size_t>(walker)];
    const Vec3 target = NavLevel::Nearest(*_scene, _waypoints[next]);
    // Moves on before the search result is known, so after a failed search the next call tries the
    // following waypoint, not the same one again.
    next = (next + 1) % _waypoints.size();
    ++_queries;
    return _scene->System<engine::NavMeshSystem>().FindPath(from, target, path) == engine::NavPathStatus::Complete &&
           path.corners.size() >= 2;
}

}  // namespace scenarios
