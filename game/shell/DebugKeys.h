// SPDX-License-Identifier: MIT
#pragma once
#include <string_view>

namespace game {

// A developer's key of the game (a mark on the tally, a chase started or called off) pressed this frame.
// While play is paused none of them acts: the house stands frozen behind the pause menu, and a key pressed
// there would change it behind the player's back. The engine's own view keys (the debug lines) still act.
bool DebugKeyDown(std::string_view key);

}  // namespace game
