// SPDX-License-Identifier: MIT
#pragma once
#include <array>
#include <optional>
#include <string_view>

namespace engine {

// The bones of a humanoid character that the engine knows by role, whatever the rig calls them: target
// matching reaches for the feet and hands, the look-at turns spine, chest, neck and head, and game code
// reads bones by role ("the granny's right hand"). Names are spelled as the enum values ("RightFoot").
enum class HumanBone {
    Hips,
    Spine,
    Chest,
    UpperChest,
    Neck,
    Head,
    LeftEye,
    RightEye,
    LeftShoulder,
    LeftUpperArm,
    LeftLowerArm,
    LeftHand,
    RightShoulder,
    RightUpperArm,
    RightLowerArm,
    RightHand,
    LeftUpperLeg,
    LeftLowerLeg,
    LeftFoot,
    LeftToes,
    RightUpperLeg,
    RightLowerLeg,
    RightFoot,
    RightToes,
};

inline constexpr int kHumanBoneCount = static_cast<int>(HumanBone::RightToes) + 1;

// "RightFoot" for HumanBone::RightFoot.
const char* HumanBoneName(HumanBone bone);
// The bone whose name is `name`; none when no bone has that name.
std::optional<HumanBone> HumanBoneFromName(std::string_view name);
// Every name in enum order (for field tables and error messages).
const std::array<const char*, kHumanBoneCount>& HumanBoneNames();

}  // namespace engine
