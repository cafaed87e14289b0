// SPDX-License-Identifier: MIT
#include "engine/anim/HumanoidRig.h"

#include "engine/scene/Scene.h"

namespace engine {
namespace {
// The offset is in the parent's frame, so parents are made first and each returned node carries
// the next bone.
Node& Bone(Scene& scene, Node& parent, const char* name, Vec3 offset) {
    Node& node = scene.CreateNode(name, &parent);
    node.GetTransform().SetLocalPosition(offset);
    return node;
}
}  // namespace

Node& BuildHumanoidRig(Scene& scene, Node& root, const HumanoidProportions& p) {
    Node& hips = Bone(scene, root, "Hips", {0.0f, p.hipHeight, 0.0f});
    Node& spine = Bone(scene, hips, "Spine", {0.0f, p.spineLength, 0.0f});
    Node& chest = Bone(scene, spine, "Chest", {0.0f, p.chestLength, 0.0f});
    Node& neck = Bone(scene, chest, "Neck", {0.0f, p.neckHeight, 0.0f});
    // With the default sizes the head's pivot stands at 0.95 + 0.1 + 0.2 + 0.25 + 0.1 = 1.6 above
    // the root.
    Bone(scene, neck, "Head", {0.0f, p.headHeight, 0.0f});
    // The left side is at negative x; limbs hang straight down, so only their first bone is offset
    // sideways.
    for (const float side : {-1.0f, 1.0f}) {
        const bool left = side < 0.0f;
        Node& upperArm = Bone(scene, chest, left ? "LeftUpperArm" : "RightUpperArm",
                              {p.shoulderWidth * side, p.shoulderHeight, 0.0f});
        Node& lowerArm =
            Bone(scene, upperArm, left ? "LeftLowerArm" : "RightLowerArm", {0.0f, -p.upperArm, 0.0f});
        Bone(scene, lowerArm, left ? "LeftHand" : "RightHand", {0.0f, -p.lowerArm, 0.0f});
        // The thighs start 0.05 below the hips, so the default ankles end at 0.95 - 0.05 - 0.42 -
        // 0.43 = 0.05 above the root's origin.
        Node& upperLeg =
            Bone(scene, hips, left ? "LeftUpperLeg" : "RightUpperLeg", {p.hipWidth * side, -0.05f, 0.0f});
        Node& lowerLeg =
            Bone(scene, upperLeg, left ? "LeftLowerLeg" : "RightLowerLeg", {0.0f, -p.upperLeg, 0.0f});
        Bone(scene, lowerLeg, left ? "LeftFoot" : "RightFoot", {0.0f, -p.lowerLeg, 0.0f});
    }
    return hips;
}

}  // namespace engine
