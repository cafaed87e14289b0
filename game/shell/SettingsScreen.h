// SPDX-License-Identifier: MIT
#pragma once
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldTable.h"
#include "engine/ui/UiBinding.h"
#include "engine/ui/UiText.h"

namespace game {

// The settings screen, one for the menu and for the pause menu: a card of SettingControl lines over the
// screen, on pages the page button turns through (it opens on the first). Closing it writes the settings to
// disk and tells whoever opened it (the pause menu shows itself again). "Move and resize controls" hides it
// and opens the layout editor, which opens it again when done.
class SettingsScreen final : public engine::Component {
public:
    engine::UiEvent onClose;                       // called after it closes
    std::vector<engine::Ref<engine::Node>> pages;  // the pages of lines; the first shows on opening
    engine::Ref<engine::UiText> pageButtonLabel;   // the page button's words
    std::vector<std::string> pageButtonTexts;      // what it says on each page
    engine::UiEvent onEditLayout;                  // opens the layout editor
    // The line that opens the layout editor: hidden where onEditLayout binds nothing, as on the menu, which
    // has no controls to move.
    engine::Ref<engine::Node> editLayoutButton;

    int page = 0;  // the page shown

    static const engine::FieldTable& Fields();

    // Opens on the first page.
    void Open();
    // Shows it again on the page it was left on (back from the layout editor).
    void Show();
    void Close();
    // Shows the next page (after the last, the first).
    void NextPage();
    void ShowPage(int index);
    // Hides the screen, keeping what is set, and opens the layout editor.
    void OpenLayoutEditor();

protected:
    // Shown again (from the pause menu, or back from the layout editor): the page it was left on.
    void OnEnable() override;
};

}  // namespace game
