// SPDX-License-Identifier: MIT
#include "bench/scenarios/RayFan.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/FieldTable.h"
#include "engine/scene/Node.h"

namespace scenarios {

using engine::Vec3;

// Casts a full circle of horizontal rays from its node in each update and adds up the casts and
// hits. The angle and the first casting tick both depend on the engine's frame count, so the
// component keeps no clock of its own. The two totals run on from update to update and are never
// reset here.
const engine::FieldTable& RayFan::Fields() {
    static const engine::FieldTable table =
        engine::FieldTable::Of<RayFan>()
            .Config("count", &RayFan::count)
            .Config("length", &RayFan::length)
            .Config("baseHeight", &RayFan::baseHeight)
            .Config("layerHeight", &RayFan::layerHeight)
            .Config("layers", &RayFan::layers)
            .Config("turnPerTick", &RayFan::turnPerTick)
            .Config("turnFromTick", &RayFan::turnFromTick)
            .Config("castFromTick", &RayFan::castFromTick)
            .Property<int>(
                "cast", [](const RayFan& f) { return static_cast<int>(f.cast); }, nullptr)
            .Property<int>(
                "hits", [](const RayFan& f) { return static_cast<int>(f.hits); }, nullptr)
            .Build();
    return table;
}

void RayFan::OnUpdate() {
    // Taking one off makes the frame counted as 1 tick 0.
    const auto tick = static_cast<int>(engine::Time::FrameCount() - 1);
    if (tick < castFromTick || count <= 0) return;
    engine::Scene& scene = GetScene();
    const Vec3 base = GetTransform().Position();
    // Worked out from the tick and not accumulated, so rounding errors do not build up: 10 ticks
    // after turnFromTick at 0.01 the fan stands at 0.1 radians.
    const float turn = turnPerTick * static_cast<float>(tick - turnFromTick);
    constexpr float kTwoPi = 6.28318530717958647692f;
    for (int i = 0; i < count; ++i) {
        const float theta = kTwoPi * static_cast<float>(i) / static_cast<float>(count) + turn;
        // With 5 layers and both heights 0.1, ray 7 falls in layer 2 and starts 0.3 m above the
        // node. The max keeps the modulo from dividing by zero when layers is 0.
        const Vec3 from =
            base + Vec3{0.0f, baseHeight + layerHeight * static_cast<float>(i % std::max(layers, 1)), 0.0f};
        const Vec3 direction{std::cos(theta), 0.0f, std::sin(theta)};
        if (engine::Physics::Raycast(scene, from, direction, length, mask, triggers)) ++hits;
        ++cast;
    }
}

}  // namespace scenarios
