// SPDX-License-Identifier: MIT
#include "app/Register.h"

#include "engine/audio/Register.h"
#include "game/register.h"

namespace app {
void RegisterAllComponents() {
    static bool done = false;
    if (done) return;
    done = true;
    engine::RegisterAudio();
    game::RegisterComponents();
}
}  // namespace app
