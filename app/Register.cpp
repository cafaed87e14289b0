// SPDX-License-Identifier: MIT
#include "app/Register.h"

#include "engine/render/RegisterRender.h"
#include "game/register.h"

namespace app {
void RegisterAllComponents() {
    static bool done = false;
    if (done) return;
    done = true;
    engine::RegisterRender();
    game::RegisterComponents();
}
}  // namespace app
