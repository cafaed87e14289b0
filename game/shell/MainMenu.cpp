// SPDX-License-Identifier: MIT
#include "game/shell/MainMenu.h"

#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/runtime/Engine.h"
#include "game/shell/AutoPlay.h"

#include "engine/scene/Node.h"
#include "game/shell/SceneTransition.h"

namespace game {

// Runs the title menu's mode switch and its idle timer. Both ways of changing mode end in
// ChangeGameMode(GameMode), which sets the mode, picture, label and transition target together so
// that they agree. Separately, each update restarts the idle count on input or, once it reaches
// kAttractAfter, hands the current mode to AutoPlay.
const engine::FieldTable& MainMenu::Fields() {
    static const engine::FieldTable table =
        engine::FieldTable::Of<MainMenu>()
            .Enum("gameMode", &MainMenu::gameMode, GameModeNames())
            .State("idleSince", &MainMenu::idleSince)
            .Config("bgImage", &MainMenu::bgImage)
            .Config("storySprite", &MainMenu::storySprite)
            .Config("sandboxSprite", &MainMenu::sandboxSprite)
            .Config("modeText", &MainMenu::modeText)
            .Config("sceneTransition", &MainMenu::sceneTransition)
            .Operation("ChangeGameMode", static_cast<void (MainMenu::*)()>(&MainMenu::ChangeGameMode))
            .Build();
    return table;
}

void MainMenu::OnDestroy() {
    // A newer menu may already have put itself in Instance; the test keeps its pointer from being
    // cleared by an older one.
    if (Instance == this) Instance = nullptr;
}

void MainMenu::ChangeGameMode(GameMode mode) {
    switch (mode) {
        case GameMode::Sandbox:
            gameMode = GameMode::Sandbox;
            ShowPicture(sandboxSprite);
            modeText->text = "SANDBOX";
            sceneTransition->scene = "SandboxScene";
            break;
        case GameMode::Story:
            gameMode = GameMode::Story;
            ShowPicture(storySprite);
            modeText->text = "STORY";
            sceneTransition->scene = "CutScene1";
            break;
    }
}

void MainMenu::ChangeGameMode() {
    switch (gameMode) {
        case GameMode::Story:
            ChangeGameMode(GameMode::Sandbox);
            break;
        case GameMode::Sandbox:
            ChangeGameMode(GameMode::Story);
            break;
    }
}

void MainMenu::ShowPicture(const engine::Ref<engine::Node>& picture) {
    engine::Node& shown = *picture;
    // The match is by node address among direct children, so a picture placed anywhere else would
    // leave the whole background hidden.
    for (engine::Node* child : bgImage->GetNode().Children()) child->SetActive(child == &shown);
}

void MainMenu::OnStart() {
    // Counting from 0 instead could start the bot at once in a menu opened after a minute of game
    // time.
    idleSince = engine::Time::Now();
}

void MainMenu::OnUpdate() {
    const engine::Input& input = engine::Input::Current();
    const double now = engine::Time::Now();
    AutoPlay& bot = AutoPlay::Get();
    bool touched = input.PointerPressedThisFrame() || !input.KeysDownThisFrame().empty();
    for (const engine::Touch& touch : input.Touches())
        touched = touched || touch.phase == engine::TouchPhase::Began;
    // Any tap counts, the bot's too: a recording of the bot's run, played back without it, must see the
    // same minute go by.
    if (touched) idleSince = now;
    if (bot.Active() || now - idleSince < kAttractAfter) return;
    const engine::Engine* engine = engine::Engine::Current();
    // Without a current engine the seed falls back to 1.
    bot.Start({gameMode, AutoPlay::Aim::Any, engine ? engine->Config().seed : 1});
    // Start may leave the bot inactive; idleSince is not reset here, so the next update without
    // input tries again.
    if (bot.Active()) engine::Log::Info("autoplay: the menu starts the game playing itself (attract mode)");
}

}  // namespace game
