// SPDX-License-Identifier: MIT
#pragma once
#include <cstddef>

#include "engine/core/Math.h"
#include "engine/nav/NavPath.h"
#include "engine/scene/Component.h"

namespace engine {
class FieldTable;
}

namespace scenarios {

// Where a level's walkers start and where they go next (the level's own rule: random targets, waypoints).
class WalkPlanner {
public:
    virtual ~WalkPlanner() = default;
    // Where walker `walker` stands before its first path.
    virtual engine::Vec3 StartFor(int walker) = 0;
    // A path from `from` to the walker's next target into `path`; false when no reachable target was found.
    virtual bool Plan(int walker, engine::Vec3 from, engine::NavPath& path) = 0;
};

// A plain node walked along navigation-mesh paths by the level itself (no collision body, no avoidance, no
// crowd). Each update it moves `speed` x the frame time along its corners; a corner reached mid-step spends the
// rest of the step on the next one, and reaching the last corner counts an arrival and asks the planner for a
// new path in the same update.
class PathWalker final : public engine::Component {
public:
    static constexpr int kMaxArrivalsPerUpdate = 4;  // a run of zero-length paths cannot hold an update forever

    int index = 0;                  // which walker of the level, for the planner
    float speed = 2.0f;             // metres per second along the path
    int arrivals = 0;               // last corners reached
    int failedPlans = 0;            // plans that found no reachable target
    bool hasPath = false;           // walking a path now
    float travelled = 0.0f;         // horizontal distance moved, metres
    WalkPlanner* planner = nullptr; // owned by the level

    static const engine::FieldTable& Fields();

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    // Asks for the next path from `from`; false (and no path) when the planner has none.
    bool Replan(engine::Vec3 from);

    engine::NavPath _path;     // corners being walked, start first
    std::size_t _next = 0;     // index of the corner walked toward
};

}  // namespace scenarios
