// SPDX-License-Identifier: MIT
#include "engine/anim/Register.h"

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/Ragdoll.h"
#include "engine/anim/Skeleton.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {
// Makes the animation types known by name: the two asset kinds first, then the three components
// under the strings that scenes use for them, which must therefore stay stable.
void RegisterAnim() {
    AnimationClip::RegisterAssetKind();
    AnimatorController::RegisterAssetKind();
    ComponentRegistry::Add<Animator>("Animator");
    ComponentRegistry::Add<Ragdoll>("Ragdoll");
    ComponentRegistry::Add<Skeleton>("Skeleton");
}
}  // namespace engine
