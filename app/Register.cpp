// SPDX-License-Identifier: MIT
#include "app/Register.h"

#include "engine/ui/Register.h"
#include "game/register.h"

namespace app {
void RegisterAllComponents() {
    static bool done = false;
    if (done) return;
    done = true;
    engine::RegisterUiComponents();
    game::RegisterComponents();
}
}  // namespace app
