// SPDX-License-Identifier: MIT
#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/FieldTable.h"

namespace game {

// The mode button's relay: a click flips the menu's mode. No fields.
class ChangeGameMode final : public engine::Component {
public:
    // Flips the mode of the menu in this scene (MainMenu::Instance); with no menu, nothing happens.
    void ChangeMode();

    static const engine::FieldTable& Fields();
};

}  // namespace game
