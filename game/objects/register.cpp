// SPDX-License-Identifier: MIT
#include "engine/scene/ComponentRegistry.h"
#include "game/objects/FishMotion.h"

namespace game {
// Registers FishMotion with the component registry under its own class name.
void RegisterObjectsComponents() {
    engine::ComponentRegistry::Add<FishMotion>("FishMotion");
}
}  // namespace game
