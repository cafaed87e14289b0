// SPDX-License-Identifier: MIT
#pragma once
#include "bench/scenarios/Level.h"
#include "bench/scenarios/Scenario.h"

namespace scenarios {

// empty: the floor alone, what the frame and one physics step cost with nothing to do (the runner checks
// the one step per tick).
class EmptyScenario final : public Scenario {
public:
    const char* Name() const override { return "empty"; }
    int DefaultWarmup() const override { return 60; }
    void Build(engine::Scene& scene) override {
        ConfigureWorld(scene);
        AddRoomFloor(scene);
    }
    void Finish(engine::Scene& /*scene*/, int /*warmup*/, int /*window*/, ScenarioCheck& /*check*/) override {}
};

}  // namespace scenarios
