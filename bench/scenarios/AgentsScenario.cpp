// SPDX-License-Identifier: MIT
#include "bench/scenarios/AgentsScenario.h"

#include <cmath>
#include <string>

#include "bench/scenarios/Level.h"
#include "engine/scene/Scene.h"

namespace scenarios {

using engine::Vec3;

// Lays out a floor with random obstacles, sends walkers across it and measures how well they keep
// moving. Build leaves the walkers and their planner in members that the later calls read.
// AtWindowStart stores the distance each walker has covered so far, and Finish subtracts it, so
// the mean speed covers the window alone while arrivals and failed plans come from the walkers'
// running totals. Build therefore has to come first and Finish last.
void AgentsScenario::Build(engine::Scene& scene) {
    ConfigureWorld(scene);
    AddRoomFloor(scene);
    // 30 obstacles 1 m high, overlaps allowed: x, z, then the two sizes, from LCG seed 20240601.
    Lcg lcg(20240601u);
    for (int i = 0; i < 30; ++i) {
        // Each draw is a statement of its own, which fixes the order. As arguments of one call
        // they could be evaluated in any order, and the same seed could give another layout.
        const float cx = lcg.Range(-8.0, 8.0);
        const float cz = lcg.Range(-8.0, 8.0);
        const float sx = lcg.Range(0.5, 2.0);
        const float sz = lcg.Range(0.5, 2.0);
        AddStaticBox(scene, "Obstacle" + std::to_string(i), {cx, 0.5f, cz}, {sx, 1.0f, sz});
    }
    AddNavSettings(scene);
    // Created before the walkers, because AddWalkers takes the planner by reference.
    _targets = std::make_unique<RandomTargets>(scene, 4242u, 9.0f);
    NavLevel::AddWalkers(scene, 20, kSpeed, *_targets, _walkers);
}

void AgentsScenario::AtWindowStart(engine::Scene& /*scene*/) { _travelledAtStart = NavLevel::Travelled(_walkers); }

void AgentsScenario::Finish(engine::Scene& scene, int warmup, int window, ScenarioCheck& check) {
    const std::vector<float> travelled = NavLevel::Travelled(_walkers);
    double distance = 0.0;
    int withPath = 0;
    for (std::size_t i = 0; i < _walkers.size(); ++i) {
        // A walker without a stored start distance counts from 0, so its whole distance goes in.
        distance += travelled[i] - (i < _travelledAtStart.size() ? _travelledAtStart[i] : 0.0f);
        withPath += _walkers[i]->hasPath ? 1 : 0;
    }
    // Metres divided by walker-seconds, so a walker that stands still pulls the mean down. The
    // window must be longer than 0 ticks.
    const double meanSpeed = distance / (static_cast<double>(_walkers.size()) * window * kTickSeconds);
    const int arrivals = NavLevel::Arrivals(_walkers);
    const int unreachable = NavLevel::FailedPlans(_walkers);
    // 20 arrivals over 660 ticks, in proportion for a shorter run.
    const int wantedArrivals = std::max(1, 20 * (warmup + window) / 660);
    NavLevel::ReportMesh(scene, check);
    check.values["agents"] = _walkers.size();
    check.values["with_path"] = withPath;
    check.values["path_queries"] = _targets->PathQueries();
    check.values["targets_rejected"] = _targets->Rejected();
    check.values["unreachable"] = unreachable;
    check.values["arrivals"] = arrivals;
    check.values["mean_speed"] = std::round(meanSpeed * 1000.0) / 1000.0;
    check.Expect(unreachable == 0, std::to_string(unreachable) + " walkers found no reachable target");
    check.Expect(withPath == static_cast<int>(_walkers.size()),
                 std::to_string(_walkers.size() - static_cast<std::size_t>(withPath)) + " walkers have no path");
    // The wanted count is rounded down but is at least 1: 100 ticks in all give 20 * 100 / 660 =
    // 3, and 20 ticks give 0, raised to 1.
    check.Expect(arrivals >= wantedArrivals,
                 std::to_string(arrivals) + " arrivals, expected at least " + std::to_string(wantedArrivals));
    // The unrounded mean is tested: at 2 m/s it may lie from 1.9 to 2.1.
    check.Expect(std::abs(meanSpeed - kSpeed) <= 0.05 * kSpeed, "mean speed " + std::to_string(meanSpeed));
}

}  // namespace scenarios
