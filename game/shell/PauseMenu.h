// SPDX-License-Identifier: MIT
#pragma once
#include <string>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldTable.h"
#include "engine/scene/Node.h"

namespace game {

// The pause of play: the pause button opens a menu over the frozen house (resume, settings, back to the
// menu). Play freezes by the time scale: the granny, the rival, physics, tweens and the clock stand still
// while the menu works; nothing in the room can be tapped and the view does not turn. When the game loses
// the player's attention (the window loses focus, the phone sends the app to the background) play pauses by
// itself (the engine mutes the sound and writes the settings then). Leaving the scene while paused gives the
// time scale back.
class PauseMenu final : public engine::Component {
public:
    static inline PauseMenu* Instance = nullptr;

    engine::Ref<engine::Node> panel;         // the pause menu, shown while paused
    engine::Ref<engine::Node> pauseButton;   // the button that pauses, hidden while paused
    engine::Ref<engine::Node> settings;      // the settings screen the menu opens (optional)
    engine::Ref<engine::Node> layoutEditor;  // the controls' layout editor the settings open (optional)
    std::string menuScene = "MainMenu";      // where "back to the menu" goes

    bool paused = false;  // play is frozen

    static const engine::FieldTable& Fields();
    // Whether play is paused now (false with no pause menu in the scene).
    static bool IsPaused() { return Instance && Instance->paused; }

    void Pause();
    void Resume();
    void OpenSettings();
    // Shows the pause menu again (the settings screen closing).
    void ShowMenu();
    void BackToMenu();

protected:
    void OnCreate() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    void Show();
};

// The pause button's relay on the play screen: it pauses the scene's pause menu, wherever that stands.
// No scene keys.
class PauseButton final : public engine::Component {
public:
    static const engine::FieldTable& Fields();
    void Pause();
};

}  // namespace game
