// SPDX-License-Identifier: MIT
#pragma once
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/scene/FieldTable.h"
#include "game/objects/FishSwimming.h"

namespace engine {
class Node;
}

namespace game {

// Makes an aquarium fish swim by itself: it heads for a point picked at random inside its tank's water, turns
// toward it no faster than `turnSpeed`, swims forward at `speed`, and picks a new point when it gets there or
// after `retargetTime` seconds. The fish never leaves the water box, so it never swims through the glass. The
// aquarium finds its fish through this component; a caught fish loses it.
class FishMotion final : public FishSwimming {
public:
    engine::Ref<engine::Node> tank;  // the water volume, centred on its origin; empty: the parent
    engine::Vec3 swimExtents{0.3f, 0.12f, 0.1f};  // half-size of the volume, tank-local units
    float speed = 0.12f;                          // swimming speed
    float turnSpeed = 110.0f;                     // fastest turn
    float retargetTime = 3.0f;                    // a point not reached by then is given up

    engine::Vec3 target{0.0f};   // run-time: the point heading for, tank-local
    float retargetTimer = 0.0f;  // run-time: seconds left before a new point is picked

    // Picks a new point inside the volume (kept off the glass by a tenth of each extent).
    void PickTarget();

    static const engine::FieldTable& Fields();

private:
    // The node whose local box the fish swims in; null for a fish with neither a tank nor a parent.
    const engine::Node* Water() const;
    void OnStart() override;
    void OnUpdate() override;
};

}  // namespace game
