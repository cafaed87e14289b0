// SPDX-License-Identifier: MIT
#include "game/shell/MainMenu.h"

#include "engine/scene/Node.h"
#include "game/shell/SceneTransition.h"

namespace game {

const engine::FieldTable& MainMenu::Fields() {
    static const engine::FieldTable table =
        engine::FieldTable::Of<MainMenu>()
            .Enum("gameMode", &MainMenu::gameMode, GameModeNames())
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
    for (engine::Node* child : bgImage->GetNode().Children()) child->SetActive(child == &shown);
}

}  // namespace game
