// SPDX-License-Identifier: MIT
#include "game/register.h"

namespace game {
void RegisterPlayerComponents();
void RegisterObjectsComponents();
void RegisterServicesComponents();

void RegisterComponents() {
    RegisterPlayerComponents();
    RegisterObjectsComponents();
    RegisterServicesComponents();
}
}  // namespace game
