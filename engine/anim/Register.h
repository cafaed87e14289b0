// SPDX-License-Identifier: MIT
#pragma once

namespace engine {
// Registers the animation components (Animator, Ragdoll, Skeleton) and asset kinds (clips, controllers) with
// the registry, once at start-up.
void RegisterAnim();
}  // namespace engine
