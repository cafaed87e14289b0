// SPDX-License-Identifier: MIT
#include "engine/render/RenderSettings.h"

namespace engine {

const FieldTable& RenderSettings::Fields() {
    static const FieldTable table = FieldTable::Of<RenderSettings>()
                                        .Config("skyTopColor", &RenderSettings::skyTopColor)
                                        .Config("skyHorizonColor", &RenderSettings::skyHorizonColor)
                                        .Config("ambientSkyColor", &RenderSettings::ambientSkyColor)
                                        .Config("ambientGroundColor", &RenderSettings::ambientGroundColor)
                                        .Config("ambientIntensity", &RenderSettings::ambientIntensity)
                                        .Config("fogColor", &RenderSettings::fogColor)
                                        .Config("fogStart", &RenderSettings::fogStart)
                                        .Config("fogEnd", &RenderSettings::fogEnd)
                                        .Config("shadowDistance", &RenderSettings::shadowDistance)
                                        .Config("shadowStrength", &RenderSettings::shadowStrength)
                                        .Config("exposure", &RenderSettings::exposure)
                                        .Build();
    return table;
}

}  // namespace engine
