// SPDX-License-Identifier: MIT
#include "bench/scenarios/PathWalker.h"

#include "engine/core/Time.h"
#include "engine/scene/FieldTable.h"
#include "engine/scene/Node.h"

namespace scenarios {

using engine::Vec3;

// Moves a node along the corners of a planned path at a set speed and asks the planner for another
// path when one runs out. OnStart places the node and makes the first plan, so the planner must be
// set before it runs. OnUpdate then spends the frame's distance corner by corner, replanning from
// the spot where the last path ended. After a failed plan hasPath is false and OnUpdate returns at
// once, so the walker stays where it is.
const engine::FieldTable& PathWalker::Fields() {
    static const engine::FieldTable table = engine::FieldTable::Of<PathWalker>()
                                                .Config("index", &PathWalker::index)
                                                .Config("speed", &PathWalker::speed)
                                                .State("arrivals", &PathWalker::arrivals)
                                                .State("failedPlans", &PathWalker::failedPlans)
                                                .State("hasPath", &PathWalker::hasPath)
                                                .State("travelled", &PathWalker::travelled)
                                                .Build();
    return table;
}

void PathWalker::OnStart() {
    if (!planner) return;
    const Vec3 start = planner->StartFor(index);
    GetTransform().SetPosition(start);
    Replan(start);
}

bool PathWalker::Replan(Vec3 from) {
    hasPath = planner && planner->Plan(index, from, _path);
    if (!hasPath) ++failedPlans;
    // The first corner is where the walker stands.
    _next = 1;
    return hasPath;
}

void PathWalker::OnUpdate() {
    if (!hasPath) return;
    engine::Transform& transform = GetTransform();
    const Vec3 start = transform.Position();
    Vec3 position = start;
    // Distance left to spend in this update: 2 m/s over 1/60 s gives about 0.033 m.
    float budget = speed * engine::Time::DeltaTime();
    int arrived = 0;
    while (budget > 0.0f) {
        if (_next >= _path.corners.size()) {
            ++arrivals;
            if (++arrived > kMaxArrivalsPerUpdate || !Replan(position)) break;
            continue;
        }
        const Vec3 corner = _path.corners[_next];
        const float distance = glm::distance(position, corner);
        // With 0.033 m left and a corner 0.010 m away, the walker lands on the corner and carries
        // 0.023 m on. A distance of zero also ends up here, so the division below never has a zero
        // divisor.
        if (distance <= budget) {
            position = corner;
            budget -= distance;
            ++_next;
        } else {
            position += (corner - position) * (budget / distance);
            budget = 0.0f;
        }
    }
    transform.SetPosition(position);
    // Measured straight from the update's start to its end, so a bend taken within one update
    // counts for less than the path walked.
    travelled += glm::length(Vec3{position.x - start.x, 0.0f, position.z - start.z});
}

}  // namespace scenarios
