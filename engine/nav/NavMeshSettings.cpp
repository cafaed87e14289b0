// SPDX-License-Identifier: MIT
#include "engine/nav/NavMeshSettings.h"

#include "engine/nav/NavMeshSystem.h"
#include "engine/scene/FieldTable.h"
#include "engine/scene/Scene.h"

namespace engine {

// Describes the component's settings to the engine, with their units and limits, and makes sure
// the scene has a navigation system to use them. The table ties names to members, and
// NavMeshSystem::Build later reads those members directly from the component.
const FieldTable& NavMeshSettings::Fields() {
    // Built on the first call and shared by all later ones. Unit, AtLeast and Range belong to the
    // Config before them, so a new field's limits must follow its own entry. Zero is allowed for
    // the cell sizes because Build then derives them from the radius.
    static const FieldTable table = FieldTable::Of<NavMeshSettings>()
                                        .Config("agentRadius", &NavMeshSettings::agentRadius)
                                        .Unit("units")
                                        .AtLeast(0.0)
                                        .Config("agentHeight", &NavMeshSettings::agentHeight)
                                        .Unit("units")
                                        .AtLeast(0.0)
                                        .Config("agentClimb", &NavMeshSettings::agentClimb)
                                        .Unit("units")
                                        .AtLeast(0.0)
                                        .Config("agentSlope", &NavMeshSettings::agentSlope)
                                        .Unit("degrees")
                                        .Range(0.0, 90.0)
                                        .Config("cellSize", &NavMeshSettings::cellSize)
                                        .Unit("units")
                                        .AtLeast(0.0)
                                        .Config("cellHeight", &NavMeshSettings::cellHeight)
                                        .Unit("units")
                                        .AtLeast(0.0)
                                        .Config("minRegionArea", &NavMeshSettings::minRegionArea)
                                        .Unit("square units")
                                        .AtLeast(0.0)
                                        .Config("mergeRegionArea", &NavMeshSettings::mergeRegionArea)
                                        .Unit("square units")
                                        .AtLeast(0.0)
                                        .Config("volumeCenter", &NavMeshSettings::volumeCenter)
                                        .Unit("units")
                                        .Config("volumeSize", &NavMeshSettings::volumeSize)
                                        .Unit("units")
                                        .Build();
    return table;
}

void NavMeshSettings::OnCreate() {
    // The returned system is not needed here; asking for it is enough. It has to exist before the
    // scene has loaded, since OnSceneLoaded starts the build.
    GetScene().System<NavMeshSystem>();
}

}  // namespace engine
