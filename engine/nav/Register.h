// SPDX-License-Identifier: MIT
#pragma once

namespace engine {
// Registers the navigation components (NavAgent, NavMeshSettings) with the component registry, once at
// start-up.
void RegisterNav();
}  // namespace engine
