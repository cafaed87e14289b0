// SPDX-License-Identifier: MIT
#include "game/shell/DebugKeys.h"

#include "engine/core/Input.h"
#include "game/shell/PauseMenu.h"

namespace game {

// Tests the pause first, so while play is paused the input is never queried.
bool DebugKeyDown(std::string_view key) {
    return !PauseMenu::IsPaused() && engine::Input::Current().GetKeyDown(key);
}

}  // namespace game
