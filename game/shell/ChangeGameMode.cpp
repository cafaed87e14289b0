// SPDX-License-Identifier: MIT
#include "game/shell/ChangeGameMode.h"

#include "engine/scene/Instance.h"
#include "game/shell/MainMenu.h"

namespace game {

// Offers the mode button's click as the single operation ChangeMode, which looks up the MainMenu
// at each call and passes the flip on to it.
const engine::FieldTable& ChangeGameMode::Fields() {
    static const engine::FieldTable table =
        engine::FieldTable::Of<ChangeGameMode>().Operation("ChangeMode", &ChangeGameMode::ChangeMode).Build();
    return table;
}

void ChangeGameMode::ChangeMode() {
    if (MainMenu* menu = engine::TheIfAny<MainMenu>()) menu->ChangeGameMode();
}

}  // namespace game
