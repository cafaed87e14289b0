// SPDX-License-Identifier: MIT
#include "engine/nav/Register.h"

#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMeshSettings.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

// Stores each component type in the static ComponentRegistry under its class name, so it can be
// named by string.
void RegisterNav() {
    ComponentRegistry::Add<NavAgent>("NavAgent");
    ComponentRegistry::Add<NavMeshSettings>("NavMeshSettings");
}

}  // namespace engine
