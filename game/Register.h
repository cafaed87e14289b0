// SPDX-License-Identifier: MIT
#pragma once

namespace game {
// Registers every component type of the game with the component registry, folder by folder, once at
// start-up.
void RegisterGame();
}  // namespace game
