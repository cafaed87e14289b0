// SPDX-License-Identifier: MIT
#include "engine/render/Light.h"

namespace engine {

// Describes the light's settings in a FieldTable built on the first call and returned again
// afterwards; the type names stand in the order of LightType, Directional as 0 and Point as 1.
const FieldTable& Light::Fields() {
    static const FieldTable table = FieldTable::Of<Light>()
                                        .Enum("type", &Light::type, {"Directional", "Point"})
                                        .Config("color", &Light::color)
                                        .Config("intensity", &Light::intensity)
                                        .Config("range", &Light::range)
                                        .Unit("units")
                                        .Config("shadows", &Light::shadows)
                                        .Build();
    return table;
}

}  // namespace engine
