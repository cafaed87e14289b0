// SPDX-License-Identifier: MIT
#pragma once

namespace engine {
// Registers the physics module's component types (rigid bodies, colliders, the character mover) by name.
void RegisterPhysicsComponents();
}  // namespace engine
