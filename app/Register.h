// SPDX-License-Identifier: MIT
#pragma once

namespace app {
// Registers every component type, the engine's and the game's, once at start-up.
void RegisterAllComponents();
}  // namespace app
