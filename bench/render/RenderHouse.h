// SPDX-License-Identifier: MIT
#pragma once
#include <cstddef>

#include "engine/core/Math.h"

namespace engine {
class Node;
class Scene;
}  // namespace engine

namespace bench_render {

// The five-room house of the ticked house level, drawn as coloured boxes and nothing else: the floor, the
// wall pieces, the static props (each its own colour from LCG seed 4242) and the cubes resting on them, all
// static. One sun along (-0.4, -1, -0.3) with one shadow map over the whole house, a flat ambient, a plain
// background, no fog. The camera is at a cat's eye height (0.3 m), 70 degrees high, and walks the square of
// the middle room.
struct RenderHouse {
    static constexpr const char* kName = "RenderHouse";
    static constexpr float kEyeHeight = 0.3f;
    static constexpr float kWalkSpeed = 1.5f;    // metres per second
    static constexpr float kCornerReach = 0.1f;  // a corner this near counts as reached, metres

    static void Build(engine::Scene& scene);
};

// Walks the camera round the square at the walking speed, looking where it goes: one step a frame.
class HouseWalk {
public:
    explicit HouseWalk(engine::Node& eye);
    void Step(float seconds);

private:
    engine::Node* _eye;
    std::size_t _target = 1;  // the corner headed for
};

}  // namespace bench_render
