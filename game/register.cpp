// SPDX-License-Identifier: MIT
#include "game/register.h"

namespace game {
void RegisterPlayerComponents();
void RegisterServicesComponents();
void RegisterObjectsComponents();

void RegisterComponents() {
    RegisterPlayerComponents();
    RegisterServicesComponents();
    RegisterObjectsComponents();
}
}  // namespace game
