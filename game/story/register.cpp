// SPDX-License-Identifier: MIT
#include "engine/scene/ComponentRegistry.h"
#include "game/story/BadsCount.h"
#include "game/story/CatOpponent.h"
#include "game/story/CutSceneAnimationEventHandler.h"
#include "game/story/CutSceneManager.h"
#include "game/story/EndSceneSignalReceiver.h"
#include "game/story/HintButton.h"
#include "game/story/SkipCutSceneButton.h"
#include "game/story/Tutorial.h"

namespace game {
// Ties each story component type to the string it is registered under in the engine's component
// registry, one Add per type; the strings equal the class names here but are not derived from
// them, so renaming a class leaves its registered name unchanged until the string is edited too.
void RegisterStoryComponents() {
    engine::ComponentRegistry::Add<BadsCount>("BadsCount");
    engine::ComponentRegistry::Add<CatOpponent>("CatOpponent");
    engine::ComponentRegistry::Add<CutSceneManager>("CutSceneManager");
    engine::ComponentRegistry::Add<SkipCutSceneButton>("SkipCutSceneButton");
    engine::ComponentRegistry::Add<CutSceneAnimationEventHandler>("CutSceneAnimationEventHandler");
    engine::ComponentRegistry::Add<EndSceneSignalReceiver>("EndSceneSignalReceiver");
    engine::ComponentRegistry::Add<Tutorial>("Tutorial");
    engine::ComponentRegistry::Add<HintButton>("HintButton");
}
}  // namespace game
