// SPDX-License-Identifier: MIT
#pragma once
#include <memory>
#include <string>

#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/services/AdManager.h"
#include "game/services/AdMediation.h"
#include "game/shell/ChangeGameMode.h"
#include "game/shell/MainMenu.h"
#include "game/shell/SceneTransition.h"

namespace shell_test {

// A fresh mediation stand-in and no gate, menu or instance left over from another test.
struct FreshServices {
    std::shared_ptr<game::LocalAdMediation> mediation = std::make_shared<game::LocalAdMediation>();
    FreshServices() {
        game::AdMediation::Install(mediation);
        game::AdManager::Instance = nullptr;
        game::MainMenu::Instance = nullptr;
    }
    ~FreshServices() { game::AdMediation::Install(nullptr); }
};

inline engine::Node& UiNode(engine::Scene& s, const std::string& name, engine::Node* parent) {
    engine::Node& node = s.CreateNode(name, parent);
    auto& rect = node.AddComponent<engine::UiRect>();
    rect.anchorMin = {0.0f, 0.0f};
    rect.anchorMax = {1.0f, 1.0f};
    rect.sizeDelta = {0.0f, 0.0f};
    return node;
}

// The menu as a scene lays it out: the gate, a background with both pictures (the story's shown), the mode
// label, the mode button and the play button aimed at the story, their clicks bound as content binds them.
inline void BuildMenu(engine::Scene& s) {
    s.CreateNode("AdManager").AddComponent<game::AdManager>();
    engine::Node& ui = s.CreateNode("UI");
    ui.AddComponent<engine::Canvas>();
    engine::Node& background = UiNode(s, "Background", &ui);
    auto& bg = background.AddComponent<engine::UiImage>();
    UiNode(s, "Story", &background).AddComponent<engine::UiImage>();
    UiNode(s, "Sandbox", &background).AddComponent<engine::UiImage>();
    s.Find("/UI/Background/Sandbox")->SetActive(false);

    auto& label = UiNode(s, "ModeLabel", &ui).AddComponent<engine::UiText>();
    label.text = "STORY";
    engine::Node& modeButton = UiNode(s, "ModeButton", &ui);
    modeButton.AddComponent<engine::UiImage>();
    auto& modeClick = modeButton.AddComponent<engine::UiButton>();
    modeButton.AddComponent<game::ChangeGameMode>();
    modeClick.onClick.bindings.push_back(engine::Binding::To(modeButton, "ChangeMode"));
    engine::Node& play = UiNode(s, "PlayButton", &ui);
    play.AddComponent<engine::UiImage>();
    auto& playClick = play.AddComponent<engine::UiButton>();
    auto& transition = play.AddComponent<game::SceneTransition>();
    playClick.onClick.bindings.push_back(engine::Binding::To(play, "PerformTransition"));
    transition.scene = "CutScene1";

    auto& menu = s.CreateNode("Menu").AddComponent<game::MainMenu>();
    menu.bgImage = &bg;
    menu.storySprite = s.Find("/UI/Background/Story");
    menu.sandboxSprite = s.Find("/UI/Background/Sandbox");
    menu.modeText = &label;
    menu.sceneTransition = &transition;
}

}  // namespace shell_test
