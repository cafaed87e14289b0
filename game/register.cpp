// SPDX-License-Identifier: MIT
#include "game/register.h"

namespace game {
void RegisterPlayerComponents();
void RegisterServicesComponents();

void RegisterComponents() {
    RegisterPlayerComponents();
    RegisterServicesComponents();
}
}  // namespace game
