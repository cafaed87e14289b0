// SPDX-License-Identifier: MIT
#include "app/Register.h"

#include "engine/anim/Register.h"
#include "engine/physics/PhysicsRegister.h"
#include "engine/ui/Register.h"
#include "engine/audio/Register.h"
#include "game/register.h"

namespace app {
void RegisterAllComponents() {
    static bool done = false;
    if (done) return;
    done = true;
    engine::RegisterPhysicsComponents();
    engine::RegisterAnimation();
    engine::RegisterUiComponents();
    engine::RegisterAudio();
    game::RegisterComponents();
}
}  // namespace app
