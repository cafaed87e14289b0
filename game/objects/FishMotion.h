// SPDX-License-Identifier: MIT
#pragma once
#include "engine/core/Math.h"
#include "engine/scene/FieldTable.h"
#include "game/objects/FishSwimming.h"

namespace game {

// An aquarium fish swimming by itself: it circles a point of the tank at its own pace, nose along its path,
// bobbing gently up and down. The aquarium finds its fish by this component; a caught fish loses it.
//
// Scene keys: "radius" (units, 0.15), "swimSpeed" (units per second along the circle, 0.12), "bobHeight"
// (units, 0.02), "clockwise" (bool, false), "phase" (degrees where it starts on its circle, 0).
// Run-time state: "angle" (degrees along the circle).
class FishMotion final : public FishSwimming {
public:
    float radius = 0.15f;      // the circle's radius, units
    float swimSpeed = 0.12f;   // speed along the circle, units per second
    float bobHeight = 0.02f;   // up and down, units
    bool clockwise = false;    // seen from above
    float phase = 0.0f;        // starting place on the circle, degrees
    float angle = 0.0f;        // where it is on the circle, degrees

    static const engine::FieldTable& Fields();

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    engine::Vec3 _centre{0.0f};  // the circle's centre, in the parent's space (the fish's start minus its offset)
};

}  // namespace game
