// SPDX-License-Identifier: MIT
#include "game/shell/SettingsScreen.h"

#include "engine/core/Prefs.h"
#include "engine/scene/Node.h"

namespace game {

const engine::FieldTable& SettingsScreen::Fields() {
    static const engine::FieldTable table = engine::FieldTable::Of<SettingsScreen>()
                                                .Config("onClose", &SettingsScreen::onClose)
                                                .Operation("Open", &SettingsScreen::Open)
                                                .Operation("Close", &SettingsScreen::Close)
                                                .Build();
    return table;
}

void SettingsScreen::Open() {
    GetNode().SetActive(true);
}

void SettingsScreen::Close() {
    GetNode().SetActive(false);
    // What the player just chose is kept even if the game is killed right after.
    engine::Prefs::Flush();
    onClose.Invoke(*this);
}

}  // namespace game
