// SPDX-License-Identifier: MIT
#pragma once
#include "engine/core/Math.h"

namespace engine {
class Scene;
}

namespace game {

// What a falling or breaking object does when it lands: the noise reaches the granny and, outside the sandbox,
// the rival cat. Shared by the pot, the lamp, the television, the chandelier and the litter box.
namespace mischief {

// Calls the granny to `position` (world). A scene without a granny ends the caller's step as a missing
// reference does, so every reaction calls her last: what the player sees and hears, and the report, never
// hang on her.
void CallGranny(engine::Vec3 position);

// Unless `sandbox`, puts the scene's active rival into suspense over `position`; without one, nothing happens.
void TellRival(const engine::Scene& scene, bool sandbox, engine::Vec3 position);

}  // namespace mischief
}  // namespace game
