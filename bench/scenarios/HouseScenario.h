// SPDX-License-Identifier: MIT
#pragma once
#include <memory>
#include <vector>

#include "bench/scenarios/HouseLayout.h"
#include "bench/scenarios/NavLevel.h"
#include "bench/scenarios/Scenario.h"

namespace scenarios {

class RayFan;
class SquareWalker;

// house: the five-room house with its props and resting cubes, three walkers going round the rooms' waypoints,
// a character capsule walking a square in room B, and 64 rays a tick from the character.
class HouseScenario final : public Scenario {
public:
    static constexpr float kSpeed = 1.5f;  // walkers and character, metres per second

    const char* Name() const override { return "house"; }
    int DefaultWarmup() const override { return 240; }
    void Build(engine::Scene& scene) override;
    void AtWindowStart(engine::Scene& scene) override;
    void Finish(engine::Scene& scene, int warmup, int window, ScenarioCheck& check) override;

private:
    HouseLayout _layout;                      // walls, props, cubes
    std::unique_ptr<WaypointLoop> _route;     // the walkers' planner
    std::vector<PathWalker*> _walkers;        // in build order
    SquareWalker* _character = nullptr;       // the capsule's walk
    RayFan* _rays = nullptr;                  // the character's rays
    std::vector<float> _travelledAtStart;     // each walker's distance when the window began
    float _characterAtStart = 0.0f;           // the character's distance when the window began
    int _ungroundedAtStart = 0;               // the character's ungrounded moves before the window
    int _cubesAsleepAtStart = 0;              // cubes asleep when the window began
};

}  // namespace scenarios
