// SPDX-License-Identifier: MIT
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/UiBinding.h"
#include "game/player/Box.h"
#include "game/player/BoxEyes.h"
#include "game/player/CatPlayer.h"
#include "game/player/SleepEyes.h"
#include "game/player/TovrinInputs.h"

namespace game {
void RegisterPlayerComponents() {
    engine::ComponentRegistry::Add<CatPlayer>("CatPlayer");
    engine::ComponentRegistry::Add<TovrinInputs>("TovrinInputs");
    engine::ComponentRegistry::Add<Box>("Box");
    engine::ComponentRegistry::Add<BoxEyes>("BoxEyes");
    engine::ComponentRegistry::Add<SleepEyes>("SleepEyes");
    engine::ValueOperations<bool>::Add<BoxEyes>("Activate", &BoxEyes::Activate);
}
}  // namespace game
