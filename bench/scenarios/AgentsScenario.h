// SPDX-License-Identifier: MIT
#pragma once
#include <memory>
#include <vector>

#include "bench/scenarios/NavLevel.h"
#include "bench/scenarios/Scenario.h"

namespace scenarios {

// agents20: the floor with 30 random obstacles, a navigation mesh baked from them, and 20 walkers at 2 m/s going
// from random target to random target along Detour paths.
class AgentsScenario final : public Scenario {
public:
    static constexpr float kSpeed = 2.0f;  // metres per second

    const char* Name() const override { return "agents20"; }
    int DefaultWarmup() const override { return 60; }
    void Build(engine::Scene& scene) override;
    void AtWindowStart(engine::Scene& scene) override;
    void Finish(engine::Scene& scene, int warmup, int window, ScenarioCheck& check) override;

private:
    std::unique_ptr<RandomTargets> _targets;  // the walkers' planner (LCG seed 4242)
    std::vector<PathWalker*> _walkers;        // in build order
    std::vector<float> _travelledAtStart;     // each walker's distance when the window began
};

}  // namespace scenarios
