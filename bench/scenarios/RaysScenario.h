// SPDX-License-Identifier: MIT
#pragma once
#include <vector>

#include "bench/scenarios/Scenario.h"

namespace engine {
class RigidBody;
}

namespace scenarios {

class RayFan;

// rays100: the boxes200 room once every box has come to rest, and 100 ray casts a tick turning about the
// centre from five heights.
class RaysScenario final : public Scenario {
public:
    const char* Name() const override { return "rays100"; }
    int DefaultWarmup() const override { return 600; }
    void Build(engine::Scene& scene) override;
    void AtWindowStart(engine::Scene& scene) override;
    void Finish(engine::Scene& scene, int warmup, int window, ScenarioCheck& check) override;

private:
    std::vector<engine::RigidBody*> _bodies;  // the boxes
    RayFan* _fan = nullptr;                   // the rays
    int _awakeAtStart = 0;                    // awake when the window began
};

}  // namespace scenarios
