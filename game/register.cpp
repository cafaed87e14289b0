// SPDX-License-Identifier: MIT
#include "game/register.h"

namespace game {
void RegisterComponents() {}
}  // namespace game
