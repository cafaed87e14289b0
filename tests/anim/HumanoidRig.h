// SPDX-License-Identifier: MIT
#pragma once
#include <string>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/Skeleton.h"
#include "engine/scene/Scene.h"

namespace testing_support {

// A small humanoid, 1.7 units tall, standing on the ground at `position` and facing +z: hips, spine, chest,
// neck, head, arms and legs as nodes named as the human bones, a Skeleton that finds them by name and an
// Animator playing `controllerName` (none when empty).
engine::Node& BuildHumanoid(engine::Scene& scene, const std::string& name, engine::Vec3 position,
                            const std::string& controllerName = "anim/humanoid");

// A controller read from `text` and stored under `name` as if it were content; the test fails on an error.
engine::AssetRef<engine::AnimatorController> ControllerFromText(const std::string& name,
                                                                const std::string& text);

// A clip read from `text` and stored under `name` as if it were content; the test fails on an error.
engine::AssetRef<engine::AnimationClip> ClipFromText(const std::string& name, const std::string& text);

// The error a controller or clip text gives (empty when it loads).
std::string ControllerError(const std::string& text);
std::string ClipError(const std::string& text);

}  // namespace testing_support
