// SPDX-License-Identifier: MIT
#pragma once

namespace engine {

class Node;

// The weight and thickness of a humanoid ragdoll; lengths and widths come from the rig's bones.
struct HumanoidRagdollShape {
    float totalMass = 60.0f;   // kilograms of all the parts together, shared out as a person's weight is
    float headRadius = 0.11f;  // units, the head's sphere
    float armRadius = 0.05f;   // units, the upper arms' capsules (forearms are 0.8 of it)
    float legRadius = 0.07f;   // units, the thighs' capsules (shins are 0.8 of it)
    float torsoDepth = 0.2f;   // units, front to back of the hips', spine's and chest's boxes
};

// Puts a ragdoll on the humanoid bones below `root`, as its Skeleton maps them: rigid bodies with boxes on
// the hips, spine and chest, a sphere on the head, capsules on the upper and lower arms and legs, each as
// long as its bone and as wide as the rig's shoulders and hips allow without the parts overlapping, weighed
// as a person's; and joints at each part's own bone origin: cone-twists at the spine, chest, neck, shoulders
// and hips, hinges at the elbows and knees, with a person's ranges from the pose the rig stands in now
// (upright, facing +z, as BuildHumanoidRig makes it). The bodies start kinematic. A bone the rig lacks is
// left out; the part below it then hangs on the nearest part above. Expects a Skeleton on `root`; returns the
// number of bodies made (0 without a skeleton or hips).
int BuildHumanoidRagdoll(Node& root, const HumanoidRagdollShape& shape = {});

}  // namespace engine
