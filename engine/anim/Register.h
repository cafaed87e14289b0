// SPDX-License-Identifier: MIT
#pragma once

namespace engine {
// Registers the animation components (Animator, Skeleton) and content kinds (clips, controllers) once.
void RegisterAnimation();
}  // namespace engine
