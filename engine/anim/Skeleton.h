// SPDX-License-Identifier: MIT
#pragma once
#include <array>
#include <string_view>

#include "engine/anim/HumanBone.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldTable.h"

namespace engine {

// The humanoid map of a character: which node of its tree plays each human bone. Bones are ordinary nodes
// below the character's root (the renderer draws rigid parts on them); an Animator on the same node reads
// this map for target matching, the look-at and bone queries. A bone left unmapped is the first node below
// the skeleton named as the bone ("RightFoot"), so a rig whose nodes carry those names needs no map at all.
//
// The map has one key per human bone, the bone's name with a small first letter ("rightFoot"), each a node
// path relative to this node (or absolute).
class Skeleton final : public Component {
public:
    Ref<Node> hips;           // pelvis, the top of the legs and the spine
    Ref<Node> spine;          // lower back
    Ref<Node> chest;          // ribcage
    Ref<Node> upperChest;     // optional upper ribcage
    Ref<Node> neck;           // neck
    Ref<Node> head;           // head; the look-at aims its forward
    Ref<Node> leftEye;        // optional left eye
    Ref<Node> rightEye;       // optional right eye
    Ref<Node> leftShoulder;   // optional left collar bone
    Ref<Node> leftUpperArm;   // left upper arm
    Ref<Node> leftLowerArm;   // left forearm
    Ref<Node> leftHand;       // left hand
    Ref<Node> rightShoulder;  // optional right collar bone
    Ref<Node> rightUpperArm;  // right upper arm
    Ref<Node> rightLowerArm;  // right forearm
    Ref<Node> rightHand;      // right hand
    Ref<Node> leftUpperLeg;   // left thigh
    Ref<Node> leftLowerLeg;   // left shin
    Ref<Node> leftFoot;       // left foot
    Ref<Node> leftToes;       // optional left toes
    Ref<Node> rightUpperLeg;  // right thigh
    Ref<Node> rightLowerLeg;  // right shin
    Ref<Node> rightFoot;      // right foot
    Ref<Node> rightToes;      // optional right toes

    static const FieldTable& Fields();

    // The node playing `bone`: the mapped node, else the first node below named as the bone; null when the
    // rig has none. The name search runs once per bone until Rebind().
    Node* Bone(HumanBone bone);
    // The first node below the skeleton's node (depth-first, the node itself excluded) named `name`.
    Node* FindBone(std::string_view name) const;
    // Forgets bones found by name, so that a rig changed in code is searched again.
    void Rebind();

private:
    Ref<Node>& Slot(HumanBone bone);

    std::array<bool, kHumanBoneCount> _searched{};  // the name search ran for this bone
    std::array<bool, kHumanBoneCount> _byName{};    // the slot holds a bone found by name, not mapped
};

}  // namespace engine
