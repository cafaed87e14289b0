// SPDX-License-Identifier: MIT
#pragma once
#include <vector>

#include "bench/scenarios/Scenario.h"

namespace engine {
class RigidBody;
}

namespace scenarios {

// The 200 boxes dropped into the walled room (also the settled scene of the ray-cast level).
void BuildDroppedBoxes(engine::Scene& scene, std::vector<engine::RigidBody*>& bodies);
// The lowest body centre, metres.
float LowestY(const std::vector<engine::RigidBody*>& bodies);

// boxes200: floor, walls and 200 boxes falling and coming to rest (sleeping allowed).
class Boxes200Scenario final : public Scenario {
public:
    const char* Name() const override { return "boxes200"; }
    int DefaultWarmup() const override { return 60; }
    void Build(engine::Scene& scene) override;
    void AtWindowStart(engine::Scene& scene) override;
    void Finish(engine::Scene& scene, int warmup, int window, ScenarioCheck& check) override;

private:
    std::vector<engine::RigidBody*> _bodies;  // the boxes, in build order
    int _awakeAtStart = 0;                    // awake when the window began
};

// boxes500: floor, walls and 100 columns of 5 boxes that never sleep, settling into a standing pile.
class Boxes500Scenario final : public Scenario {
public:
    const char* Name() const override { return "boxes500"; }
    int DefaultWarmup() const override { return 60; }
    void Build(engine::Scene& scene) override;
    void Finish(engine::Scene& scene, int warmup, int window, ScenarioCheck& check) override;

private:
    std::vector<engine::RigidBody*> _bodies;  // box (i, j, k) at i * 50 + j * 10 + k
};

}  // namespace scenarios
