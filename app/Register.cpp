// SPDX-License-Identifier: MIT
#include "app/Register.h"

#include "engine/anim/Register.h"
#include "engine/audio/Register.h"
#include "engine/nav/Register.h"
#include "engine/physics/Register.h"
#include "engine/render/Register.h"
#include "engine/timeline/Register.h"
#include "engine/ui/Register.h"
#include "game/Register.h"

namespace app {
// Calls the register function of each engine part and then the game's, in a fixed order. The
// static flag, set before the first of them, makes a second call in the same process return at
// once.
void RegisterAllComponents() {
    static bool done = false;
    if (done) return;
    done = true;
    engine::RegisterPhysics();
    engine::RegisterNav();
    engine::RegisterAnim();
    engine::RegisterAudio();
    engine::RegisterUi();
    engine::RegisterRender();
    engine::RegisterTimeline();
    game::RegisterGame();
}
}  // namespace app
