// SPDX-License-Identifier: MIT
#include "bench/scenarios/RaysScenario.h"

#include <string>

#include "bench/scenarios/BoxesScenario.h"
#include "bench/scenarios/Level.h"
#include "bench/scenarios/RayFan.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace scenarios {

// Builds a room of dropped boxes with a fan of rays in it, and checks at the end that the boxes
// were at rest and the rays were cast. Build keeps pointers to the bodies and the fan,
// AtWindowStart counts the bodies still awake, and Finish reports on both, so they must run in
// that order while the scene is alive. SetRun has to come before Build, since the fan's first
// casting tick is taken from Warmup().
void RaysScenario::Build(engine::Scene& scene) {
    ConfigureWorld(scene);
    AddRoomFloor(scene);
    AddRoomWalls(scene);
    // Drops pointers left by an earlier Build, which would refer to another scene's boxes.
    _bodies.clear();
    BuildDroppedBoxes(scene, _bodies);
    // The fan turns from the first measured tick and casts only then: 100 rays, origins 0.1 to 0.5 m up.
    RayFan& fan = scene.CreateNode("Rays").AddComponent<RayFan>();
    fan.count = 100;
    fan.length = 14.0f;
    fan.baseHeight = 0.1f;
    fan.layerHeight = 0.1f;
    fan.layers = 5;
    fan.turnPerTick = 0.01f;
    fan.turnFromTick = Warmup();
    fan.castFromTick = Warmup();
    fan.mask = engine::Layers::kAll;
    fan.triggers = engine::QueryTriggers::Ignore;
    _fan = &fan;
}

void RaysScenario::AtWindowStart(engine::Scene& /*scene*/) { _awakeAtStart = CountAwake(_bodies); }

void RaysScenario::Finish(engine::Scene& /*scene*/, int warmup, int window, ScenarioCheck& check) {
    // The 100 must match fan.count in Build: a window of 600 ticks expects 60000 casts. Warm-up
    // ticks add none, because the fan starts casting at the first measured tick.
    const std::int64_t expected = static_cast<std::int64_t>(window) * 100;
    check.values["awake_at_window_start"] = _awakeAtStart;
    check.values["rays_cast"] = _fan->cast;
    check.values["rays_hit"] = _fan->hits;
    check.values["lowest_y"] = LowestY(_bodies);
    check.Expect(_awakeAtStart == 0, std::to_string(_awakeAtStart) + " boxes still awake at tick " + std::to_string(warmup));
    check.Expect(_fan->cast == expected,
                 std::to_string(_fan->cast) + " rays cast, expected " + std::to_string(expected));
    check.Expect(_fan->hits > 0, "no ray hit anything");
}

}  // namespace scenarios
