// SPDX-License-Identifier: MIT
#include "game/shell/SettingsScreen.h"

#include "engine/core/Prefs.h"
#include "engine/scene/Node.h"

namespace game {

// Shows one page of settings at a time and hands control on through bound events. ShowPage sets
// `page`, activates that page's node and deactivates the others. The number survives hiding, so
// OnEnable brings back the page last shown, while Open starts again at 0. Close and
// OpenLayoutEditor both hide the node, flush the store and only then invoke their event.
const engine::FieldTable& SettingsScreen::Fields() {
    static const engine::FieldTable table =
        engine::FieldTable::Of<SettingsScreen>()
            .Config("onClose", &SettingsScreen::onClose)
            .Config("pages", &SettingsScreen::pages)
            .Config("pageButtonLabel", &SettingsScreen::pageButtonLabel)
            .Config("pageButtonTexts", &SettingsScreen::pageButtonTexts)
            .Config("onEditLayout", &SettingsScreen::onEditLayout)
            .Config("editLayoutButton", &SettingsScreen::editLayoutButton)
            .State("page", &SettingsScreen::page)
            .Operation("Open", &SettingsScreen::Open)
            .Operation("Show", &SettingsScreen::Show)
            .Operation("Close", &SettingsScreen::Close)
            .Operation("NextPage", &SettingsScreen::NextPage)
            .Operation("OpenLayoutEditor", &SettingsScreen::OpenLayoutEditor)
            .Build();
    return table;
}

void SettingsScreen::OnEnable() {
    if (engine::Node* line = editLayoutButton.Get()) line->SetActive(!onEditLayout.bindings.empty());
    ShowPage(page);
}

void SettingsScreen::Show() {
    GetNode().SetActive(true);
}

void SettingsScreen::Open() {
    // Reset before the node is activated, since OnEnable draws `page`. The ShowPage call below
    // covers a screen that was already active, where activation changes nothing.
    page = 0;
    GetNode().SetActive(true);
    ShowPage(0);
}

void SettingsScreen::Close() {
    // Hidden before onClose runs, because a listener may look at this node: PauseMenu::Show keeps
    // its panel hidden while the settings are active.
    GetNode().SetActive(false);
    // What the player just chose is kept even if the game is killed right after.
    engine::Prefs::Flush();
    onClose.Invoke(*this);
}

void SettingsScreen::NextPage() {
    if (pages.empty()) return;
    // The remainder wraps the last page to the first: with three pages, page 2 gives 3 % 3 = 0.
    ShowPage((page + 1) % static_cast<int>(pages.size()));
}

void SettingsScreen::ShowPage(int index) {
    if (pages.empty()) return;
    // The index has to lie within `pages`: Open passes 0 and NextPage wraps its own.
    page = index;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        if (engine::Node* node = pages[i].Get()) node->SetActive(static_cast<int>(i) == page);
    }
    // A page with no entry in pageButtonTexts leaves the label with its earlier words.
    if (engine::UiText* label = pageButtonLabel.Get();
        label && page < static_cast<int>(pageButtonTexts.size())) {
        label->text = pageButtonTexts[static_cast<std::size_t>(page)];
    }
}

void SettingsScreen::OpenLayoutEditor() {
    GetNode().SetActive(false);
    engine::Prefs::Flush();
    onEditLayout.Invoke(*this);
}

}  // namespace game
