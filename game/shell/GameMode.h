// SPDX-License-Identifier: MIT
#pragma once
#include <string>
#include <vector>

namespace game {

// The two ways to play: the story with the rival cat and the cut scenes, or free play in the sandbox.
enum class GameMode { Story = 0, Sandbox = 1 };

// The mode names as content spells them, in enum order.
inline const std::vector<std::string>& GameModeNames() {
    static const std::vector<std::string> names{"Story", "Sandbox"};
    return names;
}

}  // namespace game
