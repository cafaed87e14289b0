// SPDX-License-Identifier: MIT
#include "app/Register.h"

#include "engine/nav/NavRegister.h"
#include "engine/physics/PhysicsRegister.h"
#include "game/register.h"

namespace app {
void RegisterAllComponents() {
    static bool done = false;
    if (done) return;
    done = true;
    engine::RegisterPhysicsComponents();
    engine::RegisterNavComponents();
    game::RegisterComponents();
}
}  // namespace app
