// SPDX-License-Identifier: MIT
#pragma once

namespace engine {
// Registers the physics components (rigid bodies, colliders, joints, the character mover, the scene's physics
// settings) with the component registry, once at start-up.
void RegisterPhysics();
}  // namespace engine
