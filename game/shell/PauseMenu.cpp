// SPDX-License-Identifier: MIT
#include "game/shell/PauseMenu.h"

#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/scene/Instance.h"
#include "engine/scene/SceneManager.h"

namespace game {

// Freezes play through the engine's time scale and keeps the menu panel, the pause button and the
// settings screens in step with it. Pause and Resume change `paused` together with the time scale,
// then call Show, which works out from the flag and the open screens which nodes are active. The
// static Instance, set on creation, is what IsPaused reads. PauseButton holds no state and hands
// its press to whatever PauseMenu it finds.
const engine::FieldTable& PauseMenu::Fields() {
    static const engine::FieldTable table = engine::FieldTable::Of<PauseMenu>()
                                                .Config("panel", &PauseMenu::panel)
                                                .Config("pauseButton", &PauseMenu::pauseButton)
                                                .Config("settings", &PauseMenu::settings)
                                                .Config("layoutEditor", &PauseMenu::layoutEditor)
                                                .Config("menuScene", &PauseMenu::menuScene)
                                                .State("paused", &PauseMenu::paused)
                                                .Operation("Pause", &PauseMenu::Pause)
                                                .Operation("Resume", &PauseMenu::Resume)
                                                .Operation("OpenSettings", &PauseMenu::OpenSettings)
                                                .Operation("ShowMenu", &PauseMenu::ShowMenu)
                                                .Operation("BackToMenu", &PauseMenu::BackToMenu)
                                                .Build();
    return table;
}

void PauseMenu::OnCreate() {
    // The menu created last takes Instance over, which is why OnDestroy clears it only while it
    // still points to this one.
    Instance = this;
    Show();
}

void PauseMenu::OnUpdate() {
    // Out of the player's sight play stops; back in sight it waits for the player to resume.
    if (engine::Input::Current().FocusLostThisFrame()) Pause();
}

void PauseMenu::Pause() {
    if (!paused) {
        paused = true;
        engine::Time::SetTimeScale(0.0f);
    }
    Show();
}

void PauseMenu::Resume() {
    paused = false;
    engine::Time::SetTimeScale(1.0f);
    // Play can resume while a screen is still open over it. Left active, that screen would stay
    // over running play and keep the panel hidden at the next pause.
    if (auto* screen = settings.Get()) screen->SetActive(false);
    if (auto* editor = layoutEditor.Get()) editor->SetActive(false);
    Show();
}

void PauseMenu::OpenSettings() {
    if (!paused) return;
    if (auto* menu = panel.Get()) menu->SetActive(false);
    settings->SetActive(true);
}

void PauseMenu::ShowMenu() {
    // The screen has to be inactive before Show looks at it, or settingsOpen would be true and the
    // panel would stay hidden.
    if (auto* screen = settings.Get()) screen->SetActive(false);
    Show();
}

void PauseMenu::BackToMenu() {
    // The time scale is back at 1 before the load is asked for, so OnDestroy finds nothing left to
    // restore.
    Resume();
    if (auto* scenes = engine::SceneManager::Current()) scenes->LoadScene(menuScene);
}

void PauseMenu::Show() {
    // Paused with a screen open shows neither node: the panel needs a pause with no screen over
    // it, the button needs running play.
    const bool settingsOpen =
        (settings.Get() && settings->IsActiveSelf()) || (layoutEditor.Get() && layoutEditor->IsActiveSelf());
    if (auto* menu = panel.Get()) menu->SetActive(paused && !settingsOpen);
    if (auto* button = pauseButton.Get()) button->SetActive(!paused);
}

void PauseMenu::OnDestroy() {
    if (Instance == this) Instance = nullptr;
    // A scene left while paused (or out of sight) must not leave the next one frozen or silent.
    if (paused) engine::Time::SetTimeScale(1.0f);
}

const engine::FieldTable& PauseButton::Fields() {
    static const engine::FieldTable table =
        engine::FieldTable::Of<PauseButton>().Operation("Pause", &PauseButton::Pause).Build();
    return table;
}

void PauseButton::Pause() {
    if (PauseMenu* menu = engine::TheIfAny<PauseMenu>()) menu->Pause();
}

}  // namespace game
