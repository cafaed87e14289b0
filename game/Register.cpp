// SPDX-License-Identifier: MIT
#include "game/Register.h"

#include "game/granny/Register.h"
#include "game/objects/Register.h"
#include "game/player/Register.h"
#include "game/services/Register.h"
#include "game/shell/Register.h"
#include "game/story/Register.h"

namespace game {
// Hands start-up registration to one function per folder, called one after another in a fixed
// order, player first and story last.
void RegisterGame() {
    RegisterPlayer();
    RegisterServices();
    RegisterShell();
    RegisterObjects();
    RegisterGranny();
    RegisterStory();
}
}  // namespace game
