// SPDX-License-Identifier: MIT
#include "app/Register.h"

#include "engine/anim/Register.h"
#include "engine/audio/Register.h"
#include "engine/nav/NavRegister.h"
#include "engine/physics/PhysicsRegister.h"
#include "engine/render/RegisterRender.h"
#include "engine/timeline/TimelinePlayer.h"
#include "engine/ui/Register.h"
#include "game/register.h"

namespace app {
void RegisterAllComponents() {
    static bool done = false;
    if (done) return;
    done = true;
    engine::RegisterPhysicsComponents();
    engine::RegisterNavComponents();
    engine::RegisterAnimation();
    engine::RegisterAudio();
    engine::RegisterUiComponents();
    engine::RegisterRender();
    engine::RegisterTimeline();
    game::RegisterComponents();
}
}  // namespace app
