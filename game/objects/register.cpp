// SPDX-License-Identifier: MIT
#include "engine/scene/ComponentRegistry.h"
#include "game/objects/ActionButton.h"

namespace game {
void RegisterObjectsComponents() {
    engine::ComponentRegistry::Add<ActionButton>("ActionButton");
}
}  // namespace game
