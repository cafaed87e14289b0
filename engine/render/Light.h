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
class Light final : public Component {
public:
    LightType type = LightType::Directional;  // sun or bulb
    Color color{1.0f, 0.96f, 0.88f, 1.0f};    // light colour, sRGB; a warm white
    float intensity = 1.0f;                   // multiplier
    float range = 5.0f;                       // point lights: the distance where the light reaches zero
    bool shadows = true;                      // directional lights: cast the shadow map

    static const FieldTable& Fields();
};

}  // namespace engine
