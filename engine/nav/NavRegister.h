// SPDX-License-Identifier: MIT
#pragma once

namespace engine {
// Registers the navigation module's component types (NavAgent, NavMeshSettings) by name.
void RegisterNavComponents();
}  // namespace engine
