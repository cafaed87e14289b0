// SPDX-License-Identifier: MIT
#include "game/register.h"

namespace game {
void RegisterPlayerComponents();
void RegisterServicesComponents();
void RegisterShellComponents();

void RegisterComponents() {
    RegisterPlayerComponents();
    RegisterServicesComponents();
    RegisterShellComponents();
}
}  // namespace game
