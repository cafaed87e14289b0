// SPDX-License-Identifier: MIT
#include "engine/scene/ComponentRegistry.h"
#include "game/story/BadsCount.h"
#include "game/story/CutSceneManager.h"

namespace game {
void RegisterStoryComponents() {
    engine::ComponentRegistry::Add<BadsCount>("BadsCount");
    engine::ComponentRegistry::Add<CutSceneManager>("CutSceneManager");
}
}  // namespace game
