// SPDX-License-Identifier: MIT
#pragma once

#include "engine/core/Math.h"

namespace engine {

class Node;
class Scene;

// The sizes of a stock humanoid rig, in world units (the defaults make a 1.7-unit adult).
struct HumanoidProportions {
    float hipHeight = 0.95f;      // hips above the feet's soles
    float spineLength = 0.1f;     // hips to spine
    float chestLength = 0.2f;     // spine to chest
    float neckHeight = 0.25f;     // chest to neck
    float headHeight = 0.1f;      // neck to the head's pivot
    float shoulderWidth = 0.2f;   // chest centre to each upper arm
    float shoulderHeight = 0.2f;  // upper arms above the chest
    float upperArm = 0.3f;        // shoulder to elbow
    float lowerArm = 0.25f;       // elbow to wrist
    float hipWidth = 0.1f;        // hips centre to each thigh
    float upperLeg = 0.42f;       // hip to knee
    float lowerLeg = 0.43f;       // knee to ankle
};

// Builds the bone nodes of a stock humanoid below `root`, each named as its human bone ("Hips", "Spine",
// "Chest", "Neck", "Head", "LeftUpperArm", ..., "RightFoot"), standing on the root's origin and facing its
// +z, so that a Skeleton on the root finds them without a map. Tools, prototypes and tests use it; the
// game's characters come from their model descriptions. Returns the hips.
Node& BuildHumanoidRig(Scene& scene, Node& root, const HumanoidProportions& proportions = {});

}  // namespace engine
