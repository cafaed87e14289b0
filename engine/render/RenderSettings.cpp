// SPDX-License-Identifier: MIT
#include "engine/render/RenderSettings.h"

namespace engine {

// Describes the sky, ambient light, fog, shadow and exposure settings as a table that pairs each
// text name with a member pointer. The table is a local static, built on the first call and shared
// by later ones, so the returned reference stays valid between calls.
const FieldTable& RenderSettings::Fields() {
    // Unit and Range follow the Config entry they belong to, as the 0 to 1 range does for
    // shadowStrength, so a new field must not be put between such a pair.
    static const FieldTable table = FieldTable::Of<RenderSettings>()
                                        .Config("skyTopColor", &RenderSettings::skyTopColor)
                                        .Config("skyHorizonColor", &RenderSettings::skyHorizonColor)
                                        .Config("ambientSkyColor", &RenderSettings::ambientSkyColor)
                                        .Config("ambientGroundColor", &RenderSettings::ambientGroundColor)
                                        .Config("ambientIntensity", &RenderSettings::ambientIntensity)
                                        .Config("fogColor", &RenderSettings::fogColor)
                                        .Config("fogStart", &RenderSettings::fogStart)
                                        .Unit("units")
                                        .Config("fogEnd", &RenderSettings::fogEnd)
                                        .Unit("units")
                                        .Config("shadowDistance", &RenderSettings::shadowDistance)
                                        .Unit("units")
                                        .Config("shadowStrength", &RenderSettings::shadowStrength)
                                        .Range(0.0, 1.0)
                                        .Config("exposure", &RenderSettings::exposure)
                                        .Build();
    return table;
}

}  // namespace engine
