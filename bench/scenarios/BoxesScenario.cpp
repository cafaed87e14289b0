// SPDX-License-Identifier: MIT
#include "bench/scenarios/BoxesScenario.h"

#include <algorithm>
#include <string>

#include "bench/scenarios/Level.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace scenarios {

using engine::Vec3;

namespace {
// Fills a walled room with 0.3 m cubes in two ways and judges the result by where the bodies are
// and whether they are awake. One scenario drops spaced layers and wants every box awake when the
// window begins and none below the floor at the end. The other stacks columns that may not sleep
// and wants all of them standing. Both collect body pointers in build order, and the column check
// finds its boxes by index, so the nesting of the loops is part of the contract.
constexpr float kBoxEdge = 0.3f;  // metres
}  // namespace

// Appends to the list without emptying it, so the caller clears it first. The layer j is the outer
// loop although names read i, j, k: box (2, 1, 3) is at 1 * 50 + 2 * 5 + 3 = 63.
void BuildDroppedBoxes(engine::Scene& scene, std::vector<engine::RigidBody*>& bodies) {
    // 200 boxes in four layers, each layer shifted 0.1 m, dropped from 1 to 4 m.
    for (int j = 0; j < 4; ++j) {
        for (int i = 0; i < 10; ++i) {
            for (int k = 0; k < 5; ++k) {
                // Neighbours in a layer are 1 m apart. The 0.1 m shift per layer means a box
                // overlaps the one below by 0.2 m of its 0.3 m edge on both axes, so it comes down
                // off centre. The box at i = 0, j = 3, k = 0 starts at (-4.2, 4, -1.7).
                const Vec3 centre{-4.5f + static_cast<float>(i) + 0.1f * static_cast<float>(j),
                                  1.0f + static_cast<float>(j),
                                  -2.0f + static_cast<float>(k) + 0.1f * static_cast<float>(j)};
                const std::string name = "Box" + std::to_string(i) + "_" + std::to_string(j) + "_" + std::to_string(k);
                bodies.push_back(&AddDynamicCube(scene, name, centre, kBoxEdge, true));
            }
        }
    }
}

// An empty list gives the starting value, 1e9.
float LowestY(const std::vector<engine::RigidBody*>& bodies) {
    float lowest = 1e9f;
    for (const engine::RigidBody* body : bodies) lowest = std::min(lowest, body->GetTransform().Position().y);
    return lowest;
}

void Boxes200Scenario::Build(engine::Scene& scene) {
    ConfigureWorld(scene);
    AddRoomFloor(scene);
    AddRoomWalls(scene);
    // BuildDroppedBoxes only appends, so pointers from an earlier build would otherwise stay in
    // the list.
    _bodies.clear();
    BuildDroppedBoxes(scene, _bodies);
}

void Boxes200Scenario::AtWindowStart(engine::Scene& /*scene*/) { _awakeAtStart = CountAwake(_bodies); }

void Boxes200Scenario::Finish(engine::Scene& /*scene*/, int warmup, int /*window*/, ScenarioCheck& check) {
    const float lowest = LowestY(_bodies);
    check.values["bodies"] = _bodies.size();
    check.values["awake_at_window_start"] = _awakeAtStart;
    check.values["awake_at_end"] = CountAwake(_bodies);
    check.values["lowest_y"] = lowest;
    // The warmup has to end before the first box falls asleep, or this check fails.
    check.Expect(_awakeAtStart == static_cast<int>(_bodies.size()),
                 std::to_string(_awakeAtStart) + " of 200 awake at tick " + std::to_string(warmup));
    // A box's centre sits half an edge above the floor's top; one that fell through is far below it.
    check.Expect(lowest > 0.0f, "a box fell below the floor (lowest centre y " + std::to_string(lowest) + ")");
}

void Boxes500Scenario::Build(engine::Scene& scene) {
    ConfigureWorld(scene);
    AddRoomFloor(scene);
    AddRoomWalls(scene);
    _bodies.clear();
    // 100 columns of 5, 0.35 m apart; each box starts 0.05 m above the one below it. They never sleep.
    for (int i = 0; i < 10; ++i) {
        for (int j = 0; j < 5; ++j) {
            for (int k = 0; k < 10; ++k) {
                // The centres start at y 0.2, 0.55, 0.9, 1.25 and 1.6, so the lowest box also has
                // 0.05 m to fall to the floor's top at y 0.
                const Vec3 centre{(static_cast<float>(i) - 4.5f) * 0.35f, 0.2f + 0.35f * static_cast<float>(j),
                                  (static_cast<float>(k) - 4.5f) * 0.35f};
                const std::string name = "Box" + std::to_string(i) + "_" + std::to_string(j) + "_" + std::to_string(k);
                _bodies.push_back(&AddDynamicCube(scene, name, centre, kBoxEdge, false));
            }
        }
    }
}

void Boxes500Scenario::Finish(engine::Scene& /*scene*/, int /*warmup*/, int /*window*/, ScenarioCheck& check) {
    float top = -1e9f;
    for (const engine::RigidBody* body : _bodies) top = std::max(top, body->GetTransform().Position().y);
    // Column (i, k) holds boxes (i, 0..4, k): it stands while its top box is still over 1.2 m.
    int standing = 0;
    for (std::size_t column = 0; column < 100; ++column) {
        const std::size_t i = column / 10;
        const std::size_t k = column % 10;
        // Layer 4 is the top one. Column 37 has i = 3 and k = 7, so its top box is at 150 + 40 + 7
        // = 197.
        const engine::RigidBody* topBox = _bodies[i * 50 + 4 * 10 + k];
        // A settled column has its top centre near 0.15 + 4 * 0.3 = 1.35 m. With one box fewer it
        // would be near 1.05 m, so 1.2 m lies halfway between.
        standing += topBox->GetTransform().Position().y > 1.2f ? 1 : 0;
    }
    const int awake = CountAwake(_bodies);
    check.values["bodies"] = _bodies.size();
    check.values["awake_at_end"] = awake;
    check.values["top_y"] = top;
    check.values["columns_standing"] = standing;
    check.values["lowest_y"] = LowestY(_bodies);
    check.Expect(awake == 500, std::to_string(awake) + " of 500 awake at the end");
    // A single box above 1.2 m satisfies this; the next check asks it of every column.
    check.Expect(top > 1.2f, "the pile fell (top y " + std::to_string(top) + ")");
    check.Expect(standing == 100, std::to_string(100 - standing) + " columns fell");
}

}  // namespace scenarios
