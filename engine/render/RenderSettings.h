// SPDX-License-Identifier: MIT
#pragma once
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldTable.h"

namespace engine {

// The look of a scene as a whole: the sky gradient behind everything, the ambient light from sky and ground,
// the fog, and how far the sun's shadows reach. The first live one in the scene counts; without one the
// defaults below serve. Colours are sRGB.
class RenderSettings final : public Component {
public:
    Color skyTopColor{0.56f, 0.72f, 0.90f, 1.0f};         // the clear gradient at the top of the screen
    Color skyHorizonColor{0.98f, 0.86f, 0.72f, 1.0f};     // the clear gradient at the horizon
    Color ambientSkyColor{0.70f, 0.74f, 0.86f, 1.0f};     // ambient from above; mixed by the surface's facing
    Color ambientGroundColor{0.55f, 0.43f, 0.34f, 1.0f};  // ambient from below
    float ambientIntensity = 0.55f;                       // ambient multiplier
    Color fogColor{0.96f, 0.86f, 0.76f, 1.0f};  // colour far things fade to (linear fog by distance)
    float fogStart = 12.0f;                     // fog begins, from the camera
    float fogEnd = 40.0f;                       // fully fogged, from the camera; 0 turns fog off
    float shadowDistance = 14.0f;               // radius around the view the sun's shadow map covers
    float shadowStrength = 0.75f;               // 0 no shadow .. 1 no sun at all in shadow
    float exposure = 1.0f;                      // brightness multiplier before the output curve

    static const FieldTable& Fields();
};

}  // namespace engine
