// SPDX-License-Identifier: MIT
#pragma once
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldTable.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/shell/GameMode.h"

namespace game {

class SceneTransition;

// The title screen's mode choice: the mode button flips between the story and the sandbox, and the menu
// shows the chosen mode's picture and name and points the play button at its first scene. Nothing is
// applied when the menu starts: what the scene shows at first stays until the first press.
//
// A picture is a node under the background image (shapes, icons, a set of models); showing one makes it the
// only active child of the background's node.
class MainMenu final : public engine::Component {
public:
    static inline MainMenu* Instance = nullptr;  // the menu the mode button reaches, set at creation

    GameMode gameMode = GameMode::Story;           // the mode the play button will start
    engine::Ref<engine::UiImage> bgImage;          // the menu's background picture
    engine::Ref<engine::Node> storySprite;         // picture under bgImage's node while Story is chosen
    engine::Ref<engine::Node> sandboxSprite;       // picture under bgImage's node while Sandbox is chosen
    engine::Ref<engine::UiText> modeText;          // shows the chosen mode's name
    engine::Ref<SceneTransition> sceneTransition;  // the play button's transition, whose target is set here
    double idleSince =
        0.0;  // game time of the last touch or key in the menu: the attract mode counts from it

    // After this long in the menu without a touch or a key, the game plays itself (the attract mode).
    static constexpr double kAttractAfter = 60.0;

    // Shows `mode` and makes it the play button's target; any other value changes nothing.
    void ChangeGameMode(GameMode mode);
    // Flips between Story and Sandbox.
    void ChangeGameMode();

    static const engine::FieldTable& Fields();

protected:
    void OnCreate() override { Instance = this; }
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    void ShowPicture(const engine::Ref<engine::Node>& picture);
};

}  // namespace game
