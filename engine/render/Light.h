// SPDX-License-Identifier: MIT
#pragma once
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldTable.h"

namespace engine {

enum class LightType { Directional, Point };

// A light of the scene. The first live directional light is the sun: it shines along its node's forward
// axis and casts the scene's shadows. Up to two point lights (the nearest to the camera) light the scene
// with a smooth fall-off to zero at their range.
//
// Scene keys:
//   "type"       "Directional" or "Point", default "Directional"
//   "color"      colour, sRGB, default warm white
//   "intensity"  multiplier, default 1
//   "range"      point lights: distance of no light, world units, default 5
//   "shadows"    directional lights: cast a shadow map, default true
class Light final : public Component {
public:
    LightType type = LightType::Directional;        // sun or bulb
    Color color{1.0f, 0.96f, 0.88f, 1.0f};          // light colour, sRGB
    float intensity = 1.0f;                         // multiplier
    float range = 5.0f;                             // point lights: reach, world units
    bool shadows = true;                            // the sun casts shadows

    static const FieldTable& Fields();
};

}  // namespace engine
