// SPDX-License-Identifier: MIT
#pragma once
#include <vector>

#include "engine/anim/HumanoidRagdoll.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {

class FieldTable;
class Node;
class RigidBody;

// Switches a character (this node) between its animation and a ragdoll. The ragdoll is every rigid body on
// the active bones below this node, with their colliders and the joints between them. Animated, the Animator
// on this node is enabled and every body is kinematic, riding on the pose the animator writes to the bones
// and pushing what it meets. As a ragdoll, the animator is disabled and the bodies are simulated from the
// speed they were moving at; after each physics step the world writes each body's pose to its bone, parents
// first, so the skeleton follows the bodies, and bones without a body ride on their parents. Switching back
// makes the bodies kinematic and enables the animator: the bones the controller's clips move take the
// animated pose at the next animation step, and the other body bones go back to the pose they had when the
// ragdoll was made. Other colliders of the character (a capsule on the root) are the game's to switch off
// while it lies.
//
// With "humanoid" the bodies, colliders and joints are built for the stock humanoid rig when the component is
// created (BuildHumanoidRagdoll; it needs a Skeleton on this node), sized by its shape's keys: the parts'
// total mass, the head's radius, the upper arms' and thighs' radii (forearms and shins 0.8 of them) and the
// depth of hips, spine and chest, front to back.
class Ragdoll final : public Component {
public:
    bool startAsRagdoll = false;  // the state set when the component is created
    bool humanoid = false;        // build the stock humanoid ragdoll at creation
    HumanoidRagdollShape shape;   // the humanoid's weight and thickness

    static const FieldTable& Fields();

    // Hands the bodies to the physics (true) or back to the animation (false). Switching to the state it is
    // in changes nothing.
    void SetRagdoll(bool ragdoll);
    bool IsRagdoll() const { return _ragdoll; }
    // The ragdoll's bodies: those on active nodes below this one (this node included), in hierarchy order, so
    // that index i is the same part from one call to the next while the rig is unchanged.
    std::vector<RigidBody*> Bodies() const;

private:
    void OnCreate() override;
    // Sets the bodies and the animator for `ragdoll`, whatever the state was.
    void Apply(bool ragdoll);

    // A body bone's local pose when the ragdoll was made.
    struct RestPose {
        Ref<Node> bone;
        Vec3 position{0.0f};
        Quat rotation = kIdentity;
    };
    std::vector<RestPose> _rest;  // per body bone, in hierarchy order
    bool _ragdoll = false;        // the bodies are simulated and the animator off
};

}  // namespace engine
