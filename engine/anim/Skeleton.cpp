// SPDX-License-Identifier: MIT
#include "engine/anim/Skeleton.h"

#include "engine/scene/Node.h"

namespace engine {
namespace {
using Member = Ref<Node> Skeleton::*;
// Member of each human bone, in enum order.
const std::array<Member, kHumanBoneCount>& Members() {
    // Slot and Fields index this table with the enum's number, so the order must match HumanBone
    // exactly. A swapped pair would compile and silently map one bone to the other's node.
    static const std::array<Member, kHumanBoneCount> members = {
        &Skeleton::hips,          &Skeleton::spine,         &Skeleton::chest,         &Skeleton::upperChest,
        &Skeleton::neck,          &Skeleton::head,          &Skeleton::leftEye,       &Skeleton::rightEye,
        &Skeleton::leftShoulder,  &Skeleton::leftUpperArm,  &Skeleton::leftLowerArm,  &Skeleton::leftHand,
        &Skeleton::rightShoulder, &Skeleton::rightUpperArm, &Skeleton::rightLowerArm, &Skeleton::rightHand,
        &Skeleton::leftUpperLeg,  &Skeleton::leftLowerLeg,  &Skeleton::leftFoot,      &Skeleton::leftToes,
        &Skeleton::rightUpperLeg, &Skeleton::rightLowerLeg, &Skeleton::rightFoot,     &Skeleton::rightToes,
    };
    return members;
}

// Tests each child before its own subtree, and finishes that subtree before the next sibling. With
// children A and "Head", where A also holds a "Head", the one inside A is returned.
Node* FindBelow(const Node& node, std::string_view name) {
    for (Node* child : node.Children()) {
        if (child->Name() == name) return child;
        if (Node* found = FindBelow(*child, name)) return found;
    }
    return nullptr;
}
}  // namespace

const FieldTable& Skeleton::Fields() {
    static const FieldTable table = [] {
        auto builder = FieldTable::Of<Skeleton>();
        for (int i = 0; i < kHumanBoneCount; ++i) {
            std::string key = HumanBoneNames()[i];
            // Shifts a capital ASCII letter to its small form: 'R' is 82, and 82 - 65 + 97 = 114,
            // 'r', so "RightFoot" becomes "rightFoot". Bone names must start with a capital.
            key[0] = static_cast<char>(key[0] - 'A' + 'a');
            builder.Config(key, Members()[i]);
        }
        return builder.Build();
    }();
    return table;
}

// Does no range check; Bone tests the index first and Rebind stays within the count.
Ref<Node>& Skeleton::Slot(HumanBone bone) {
    return this->*Members()[static_cast<int>(bone)];
}

Node* Skeleton::Bone(HumanBone bone) {
    const int index = static_cast<int>(bone);
    if (index < 0 || index >= kHumanBoneCount) return nullptr;
    Ref<Node>& slot = Slot(bone);
    if (Node* mapped = slot.Get()) return mapped;
    if (!_searched[index]) {
        // Set before the search, so a miss is remembered too and later calls don't walk the tree
        // again.
        _searched[index] = true;
        if (Node* found = FindBelow(GetNode(), HumanBoneName(bone))) {
            slot = found;
            _byName[index] = true;
        }
    }
    return slot.Get();
}

Node* Skeleton::FindBone(std::string_view name) const {
    return FindBelow(GetNode(), name);
}

void Skeleton::Rebind() {
    for (int i = 0; i < kHumanBoneCount; ++i) {
        // Slots filled from the map are kept; just those found by name are emptied, which lets the
        // next Bone call search for them.
        if (_byName[i]) Slot(static_cast<HumanBone>(i)).Reset();
        _searched[i] = false;
        _byName[i] = false;
    }
}

}  // namespace engine
