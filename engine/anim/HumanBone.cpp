// SPDX-License-Identifier: MIT
#include "engine/anim/HumanBone.h"

namespace engine {

// The table is indexed by enum value, so its order must follow HumanBone exactly. An extra name
// fails to compile, but a forgotten one leaves a null pointer at the end.
const std::array<const char*, kHumanBoneCount>& HumanBoneNames() {
    static const std::array<const char*, kHumanBoneCount> names = {
        "Hips",          "Spine",         "Chest",         "UpperChest",    "Neck",         "Head",
        "LeftEye",       "RightEye",      "LeftShoulder",  "LeftUpperArm",  "LeftLowerArm", "LeftHand",
        "RightShoulder", "RightUpperArm", "RightLowerArm", "RightHand",     "LeftUpperLeg", "LeftLowerLeg",
        "LeftFoot",      "LeftToes",      "RightUpperLeg", "RightLowerLeg", "RightFoot",    "RightToes",
    };
    return names;
}

const char* HumanBoneName(HumanBone bone) {
    const int index = static_cast<int>(bone);
    // Values cast from outside the enum, such as -1 or 24, give "?" instead of reading past the
    // table.
    return index >= 0 && index < kHumanBoneCount ? HumanBoneNames()[index] : "?";
}

std::optional<HumanBone> HumanBoneFromName(std::string_view name) {
    const auto& names = HumanBoneNames();
    for (int i = 0; i < kHumanBoneCount; ++i) {
        // The match is exact, including case: "rightfoot" finds nothing.
        if (name == names[i]) return static_cast<HumanBone>(i);
    }
    return std::nullopt;
}

}  // namespace engine
