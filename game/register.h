// SPDX-License-Identifier: MIT
#pragma once

namespace game {
// Registers every component type of the game with the engine's registry (one explicit list per folder).
void RegisterComponents();
}  // namespace game
