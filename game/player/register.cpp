// SPDX-License-Identifier: MIT
#include "engine/scene/ComponentRegistry.h"
#include "game/player/CatPlayer.h"
#include "game/player/TovrinInputs.h"

namespace game {
void RegisterPlayerComponents() {
    engine::ComponentRegistry::Add<CatPlayer>("CatPlayer");
    engine::ComponentRegistry::Add<TovrinInputs>("TovrinInputs");
}
}  // namespace game
