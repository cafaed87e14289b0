// SPDX-License-Identifier: MIT
#include "game/story/Register.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/story/BadsCount.h"
#include "game/story/CatOpponent.h"
#include "game/story/CutSceneAnimationEventHandler.h"
#include "game/story/CutSceneManager.h"
#include "game/story/EndSceneSignalReceiver.h"
#include "game/story/SkipCutSceneButton.h"

namespace game {
// Makes six story component types known to the engine's component registry, each under a string
// equal to its class name. The names are plain strings, so renaming a class does not change the
// name it is registered under.
void RegisterStory() {
    engine::ComponentRegistry::Add<BadsCount>("BadsCount");
    engine::ComponentRegistry::Add<CatOpponent>("CatOpponent");
    engine::ComponentRegistry::Add<CutSceneManager>("CutSceneManager");
    engine::ComponentRegistry::Add<SkipCutSceneButton>("SkipCutSceneButton");
    engine::ComponentRegistry::Add<CutSceneAnimationEventHandler>("CutSceneAnimationEventHandler");
    engine::ComponentRegistry::Add<EndSceneSignalReceiver>("EndSceneSignalReceiver");
}
}  // namespace game
