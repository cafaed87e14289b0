// SPDX-License-Identifier: MIT
#include "game/register.h"

namespace game {
void RegisterServicesComponents();

void RegisterComponents() { RegisterServicesComponents(); }
}  // namespace game
