// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <vector>

#include "bench/scenarios/Lcg.h"
#include "bench/scenarios/PathWalker.h"
#include "bench/scenarios/Scenario.h"

namespace engine {
class Scene;
}

namespace scenarios {

// The navigation side of a level: nearest points and paths through the scene's NavMeshSystem, the path
// queries counted, and the walkers' figures gathered for the checks.
class NavLevel {
public:
    // The nearest point of the scene's mesh to `point` (the point itself when the mesh has none near).
    static engine::Vec3 Nearest(engine::Scene& scene, engine::Vec3 point);
    // Adds `count` walkers at `speed` planned by `planner`, as plain nodes.
    static void AddWalkers(engine::Scene& scene, int count, float speed, WalkPlanner& planner,
                           std::vector<PathWalker*>& walkers);
    // Summed arrivals and failed plans, and each walker's distance so far.
    static int Arrivals(const std::vector<PathWalker*>& walkers);
    static int FailedPlans(const std::vector<PathWalker*>& walkers);
    static std::vector<float> Travelled(const std::vector<PathWalker*>& walkers);
    // The mesh's figures (vertices, polygons, build time) into the check.
    static void ReportMesh(engine::Scene& scene, ScenarioCheck& check);
};

// Random targets drawn from one LCG: a start is the nearest mesh point of a random (x, 0, z); a target is
// accepted when the path to it has at least two corners and ends within 0.3 m of it horizontally, with up to
// ten draws before the walker is said to have no reachable target.
class RandomTargets final : public WalkPlanner {
public:
    static constexpr int kTries = 10;
    static constexpr float kArriveTolerance = 0.3f;  // metres, horizontally

    RandomTargets(engine::Scene& scene, std::uint32_t seed, float extent) : _scene(&scene), _lcg(seed), _extent(extent) {}

    engine::Vec3 StartFor(int walker) override;
    bool Plan(int walker, engine::Vec3 from, engine::NavPath& path) override;

    int PathQueries() const { return _queries; }
    int Rejected() const { return _rejected; }

private:
    engine::Vec3 Draw();

    engine::Scene* _scene;  // the level's scene
    Lcg _lcg;               // the draws, in walker and arrival order
    float _extent;          // targets are drawn in [-extent, extent] on x and z
    int _queries = 0;       // FindPath calls
    int _rejected = 0;      // targets drawn and turned down
};

// Waypoints visited in a loop: walker a starts at the nearest mesh point of waypoint a and heads for a + 1.
class WaypointLoop final : public WalkPlanner {
public:
    WaypointLoop(engine::Scene& scene, std::vector<engine::Vec3> waypoints) : _scene(&scene), _waypoints(std::move(waypoints)) {}

    engine::Vec3 StartFor(int walker) override;
    bool Plan(int walker, engine::Vec3 from, engine::NavPath& path) override;

    int PathQueries() const { return _queries; }

private:
    engine::Scene* _scene;                 // the level's scene
    std::vector<engine::Vec3> _waypoints;  // in visiting order
    std::vector<std::size_t> _next;        // each walker's next waypoint
    int _queries = 0;                      // FindPath calls
};

}  // namespace scenarios
