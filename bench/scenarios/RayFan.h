// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>

#include "engine/physics/RaycastHit.h"
#include "engine/scene/Component.h"
#include "engine/scene/Layers.h"

namespace engine {
class FieldTable;
}

namespace scenarios {

// Casts a turning fan of horizontal rays from its node each update, through the physics world's ray-cast query.
// Ray i of `count` at tick t leaves node position + (0, baseHeight + layerHeight * (i mod layers), 0) at the
// angle 2 pi i / count + turnPerTick * (t - turnFromTick), for `length` metres. Ticks before `castFromTick` cast
// nothing.
class RayFan final : public engine::Component {
public:
    int count = 100;                // rays per update
    float length = 14.0f;           // metres
    float baseHeight = 0.1f;        // first origin above the node, metres
    float layerHeight = 0.1f;       // origins step up by this, metres
    int layers = 1;                 // origins cycle through this many heights
    float turnPerTick = 0.01f;      // radians the fan turns each tick
    int turnFromTick = 0;           // the tick at which the fan is at angle 0
    int castFromTick = 0;           // first tick that casts
    engine::LayerMask mask = engine::Layers::kAll;          // layers the rays see
    engine::QueryTriggers triggers = engine::QueryTriggers::Ignore;  // bodies only by default
    std::int64_t cast = 0;          // rays cast so far
    std::int64_t hits = 0;          // rays that hit something

    static const engine::FieldTable& Fields();

protected:
    void OnUpdate() override;
};

}  // namespace scenarios
