// SPDX-License-Identifier: MIT
#pragma once
#include "engine/core/Math.h"

namespace engine {
class Node;
class Scene;
}  // namespace engine

namespace game {

// What a falling or breaking object does when it lands: the noise reaches the granny and, outside the
// sandbox, the rival cat. Shared by the pot, the lamp, the television, the chandelier and the litter box.
namespace mischief {

// Calls the granny to `position` (world). A scene without a granny ends the caller's step as a missing
// reference does, so every reaction calls her last: what the player sees and hears, and the report, never
// hang on her.
void CallGranny(engine::Vec3 position);

// Unless `sandbox`, puts the scene's active rival into suspense over `position`; without one, nothing
// happens.
void TellRival(const engine::Scene& scene, bool sandbox, engine::Vec3 position);

// A push of `object` turned away from the player cat: its level part keeps its length and points from the cat
// to the object, its rise is kept, so the object is thrown off the far side, in front of the cat's eyes and
// never onto it. Where a wall or another solid stands within kClearance on that side (the pot's shelf against
// the wall), the push turns by 45 degree steps, up to square to the cat, to the first side that is clear.
// Without a cat, with the cat right over the object or beyond kPushReach of it (no act is offered from
// there: a script's or a debug key's), `push` as given.
inline constexpr float kClearance = 0.6f;  // units of room a push needs on its side
inline constexpr float kPushReach = 3.0f;  // units: the action button offers nothing farther from the camera
engine::Vec3 AwayFromCat(engine::Node& object, engine::Vec3 push);

}  // namespace mischief
}  // namespace game
