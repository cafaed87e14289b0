// SPDX-License-Identifier: MIT
#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/FieldTable.h"
#include "engine/ui/UiBinding.h"

namespace game {

// The settings screen, one for the menu and for the pause menu: a card of SettingControl lines over the
// screen. Closing it writes the settings to disk and tells whoever opened it (the pause menu shows itself
// again).
//
// Scene keys: onClose list of {"node": path, "call": operation} ([]).
class SettingsScreen final : public engine::Component {
public:
    engine::UiEvent onClose;  // called after it closes

    static const engine::FieldTable& Fields();

    void Open();
    void Close();
};

}  // namespace game
