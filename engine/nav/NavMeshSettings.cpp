// SPDX-License-Identifier: MIT
#include "engine/nav/NavMeshSettings.h"

#include "engine/nav/NavMeshSystem.h"
#include "engine/scene/FieldTable.h"
#include "engine/scene/Scene.h"

namespace engine {

const FieldTable& NavMeshSettings::Fields() {
    static const FieldTable table = FieldTable::Of<NavMeshSettings>()
                                        .Config("agentRadius", &NavMeshSettings::agentRadius)
                                        .Config("agentHeight", &NavMeshSettings::agentHeight)
                                        .Config("agentClimb", &NavMeshSettings::agentClimb)
                                        .Config("agentSlope", &NavMeshSettings::agentSlope)
                                        .Config("cellSize", &NavMeshSettings::cellSize)
                                        .Config("cellHeight", &NavMeshSettings::cellHeight)
                                        .Config("minRegionArea", &NavMeshSettings::minRegionArea)
                                        .Config("mergeRegionArea", &NavMeshSettings::mergeRegionArea)
                                        .Config("volumeCenter", &NavMeshSettings::volumeCenter)
                                        .Config("volumeSize", &NavMeshSettings::volumeSize)
                                        .Build();
    return table;
}

void NavMeshSettings::OnCreate() {
    GetScene().System<NavMeshSystem>();
}

}  // namespace engine
