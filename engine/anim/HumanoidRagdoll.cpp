// SPDX-License-Identifier: MIT
#include "engine/anim/HumanoidRagdoll.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/anim/Skeleton.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Node.h"

namespace engine {

namespace {

enum class Shape { Hips, Torso, Head, Arm, Forearm, Thigh, Shin };

// One part of the ragdoll: the bone that carries it, where it ends, and how it hangs on the part above.
struct Part {
    HumanBone bone;
    HumanBone end;  // the bone at the part's far end (its length); the part is left out without it
    Shape shape;
    float massShare;   // of the total mass
    Joint::Kind kind;  // the joint to the part above (none for the hips)
    float limitA;      // cone-twist: swing about x (forward and back); hinge: low limit; degrees
    float limitB;      // cone-twist: swing sideways; hinge: high limit; degrees
    float twist;       // cone-twist: twist each way about the part's length; degrees
};

// Parents before children, so that each joint finds the part it hangs on. The shares add up to 1.
constexpr Part kParts[] = {
    {HumanBone::Hips, HumanBone::Spine, Shape::Hips, 0.14f, Joint::Kind::ConeTwist, 0.0f, 0.0f, 0.0f},
    {HumanBone::Spine, HumanBone::Chest, Shape::Torso, 0.12f, Joint::Kind::ConeTwist, 25.0f, 20.0f, 15.0f},
    {HumanBone::Chest, HumanBone::Neck, Shape::Torso, 0.22f, Joint::Kind::ConeTwist, 25.0f, 20.0f, 15.0f},
    {HumanBone::Head, HumanBone::Head, Shape::Head, 0.08f, Joint::Kind::ConeTwist, 40.0f, 35.0f, 50.0f},
    {HumanBone::LeftUpperArm, HumanBone::LeftLowerArm, Shape::Arm, 0.03f, Joint::Kind::ConeTwist, 80.0f,
     80.0f, 40.0f},
    {HumanBone::RightUpperArm, HumanBone::RightLowerArm, Shape::Arm, 0.03f, Joint::Kind::ConeTwist, 80.0f,
     80.0f, 40.0f},
    // Elbows bend the hand forward (+z), a negative turn about the bone's x; knees bend the foot back.
    {HumanBone::LeftLowerArm, HumanBone::LeftHand, Shape::Forearm, 0.02f, Joint::Kind::Hinge, -140.0f, 5.0f,
     0.0f},
    {HumanBone::RightLowerArm, HumanBone::RightHand, Shape::Forearm, 0.02f, Joint::Kind::Hinge, -140.0f, 5.0f,
     0.0f},
    {HumanBone::LeftUpperLeg, HumanBone::LeftLowerLeg, Shape::Thigh, 0.11f, Joint::Kind::ConeTwist, 70.0f,
     30.0f, 20.0f},
    {HumanBone::RightUpperLeg, HumanBone::RightLowerLeg, Shape::Thigh, 0.11f, Joint::Kind::ConeTwist, 70.0f,
     30.0f, 20.0f},
    {HumanBone::LeftLowerLeg, HumanBone::LeftFoot, Shape::Shin, 0.06f, Joint::Kind::Hinge, -5.0f, 140.0f,
     0.0f},
    {HumanBone::RightLowerLeg, HumanBone::RightFoot, Shape::Shin, 0.06f, Joint::Kind::Hinge, -5.0f, 140.0f,
     0.0f},
};

// Thin parts are this far apart from their neighbours at rest, so that nothing starts inside another.
constexpr float kClearance = 0.02f;

// Where `other` sits in `bone`'s frame.
Vec3 LocalOf(const Node& bone, const Node& other) {
    return bone.GetTransform().InverseTransformPoint(other.GetTransform().Position());
}

// The widths the rig's own bones leave for the torso and the hips.
struct Widths {
    float torsoHalf = 0.15f;   // half the width of spine and chest
    float hipsHalf = 0.13f;    // half the width of the hips
    float hipsBottom = -0.1f;  // the hips box's lowest point in the hips' frame
};

Widths MeasureWidths(Skeleton& skeleton, const HumanoidRagdollShape& shape) {
    Widths widths;
    Node* chest = skeleton.Bone(HumanBone::Chest);
    Node* hips = skeleton.Bone(HumanBone::Hips);
    std::optional<float> shoulder;
    for (HumanBone arm : {HumanBone::LeftUpperArm, HumanBone::RightUpperArm}) {
        Node* node = skeleton.Bone(arm);
        if (!node || !chest) continue;
        const float x = std::abs(LocalOf(*chest, *node).x);
        shoulder = shoulder ? std::min(*shoulder, x) : x;
    }
    if (shoulder) widths.torsoHalf = std::max(0.05f, *shoulder - shape.armRadius - kClearance);
    bool legs = false;
    for (HumanBone leg : {HumanBone::LeftUpperLeg, HumanBone::RightUpperLeg}) {
        Node* node = skeleton.Bone(leg);
        if (!node || !hips) continue;
        const Vec3 at = LocalOf(*hips, *node);
        widths.hipsHalf = legs ? std::max(widths.hipsHalf, std::abs(at.x)) : std::abs(at.x);
        widths.hipsBottom = legs ? std::min(widths.hipsBottom, at.y) : at.y;
        legs = true;
    }
    if (legs) {
        widths.hipsHalf += shape.legRadius * 0.5f;
        widths.hipsBottom -= shape.legRadius * 0.5f;
    }
    // The forearms hang beside the hips.
    if (shoulder)
        widths.hipsHalf = std::min(widths.hipsHalf, *shoulder - shape.armRadius * 0.8f - kClearance);
    widths.hipsHalf = std::max(widths.hipsHalf, 0.05f);
    return widths;
}

void AddCapsule(Node& bone, Vec3 segment, float radius) {
    auto& capsule = bone.AddComponent<CapsuleCollider>();
    const Vec3 size = glm::abs(segment);
    capsule.direction = size.x >= size.y && size.x >= size.z ? CapsuleCollider::Axis::X
                        : size.y >= size.z                   ? CapsuleCollider::Axis::Y
                                                             : CapsuleCollider::Axis::Z;
    capsule.center = segment * 0.5f;
    capsule.radius = radius;
    capsule.height = std::max(glm::length(segment), radius * 2.0f + 0.01f);
}

void AddBox(Node& bone, float halfWidth, float bottom, float top, float depth) {
    auto& box = bone.AddComponent<BoxCollider>();
    box.size = Vec3{halfWidth * 2.0f, std::max(top - bottom, 0.02f), depth};
    box.center = Vec3{0.0f, (top + bottom) * 0.5f, 0.0f};
}

// The nearest body above `bone`, up to the character's root.
RigidBody* BodyAbove(const Node& bone, const Node& root) {
    for (const Node* node = bone.Parent(); node; node = node->Parent()) {
        if (RigidBody* body = node->GetComponent<RigidBody>()) return body;
        if (node == &root) break;
    }
    return nullptr;
}

}  // namespace

int BuildHumanoidRagdoll(Node& root, const HumanoidRagdollShape& shape) {
    Skeleton* skeleton = root.GetComponent<Skeleton>();
    if (!skeleton || !skeleton->Bone(HumanBone::Hips)) return 0;
    const Widths widths = MeasureWidths(*skeleton, shape);
    int made = 0;
    for (const Part& part : kParts) {
        Node* bone = skeleton->Bone(part.bone);
        Node* end = part.shape == Shape::Head ? bone : skeleton->Bone(part.end);
        if (part.shape == Shape::Torso && !end && part.end == HumanBone::Neck)
            end = skeleton->Bone(HumanBone::Head);
        if (!bone || !end || bone->GetComponent<RigidBody>()) continue;
        const Vec3 segment = LocalOf(*bone, *end);

        auto& body = bone->AddComponent<RigidBody>();
        body.mass = std::max(shape.totalMass * part.massShare, 0.1f);
        body.isKinematic = true;
        // Limbs that swing on and on look like rope; a body comes to rest as a person's would.
        body.drag = 0.05f;
        body.angularDrag = 0.85f;
        switch (part.shape) {
            case Shape::Hips:
                AddBox(*bone, widths.hipsHalf, widths.hipsBottom, segment.y, shape.torsoDepth);
                break;
            case Shape::Torso:
                AddBox(*bone, widths.torsoHalf, 0.0f, segment.y, shape.torsoDepth);
                break;
            case Shape::Head: {
                auto& sphere = bone->AddComponent<SphereCollider>();
                sphere.radius = shape.headRadius;
                sphere.center = Vec3{0.0f, shape.headRadius, 0.0f};
                break;
            }
            case Shape::Arm:
                AddCapsule(*bone, segment, shape.armRadius);
                break;
            case Shape::Forearm:
                AddCapsule(*bone, segment, shape.armRadius * 0.8f);
                break;
            case Shape::Thigh:
                AddCapsule(*bone, segment, shape.legRadius);
                break;
            case Shape::Shin:
                AddCapsule(*bone, segment, shape.legRadius * 0.8f);
                break;
        }
        ++made;

        RigidBody* above = BodyAbove(*bone, root);
        if (!above) continue;
        auto& joint = bone->AddComponent<Joint>();
        joint.kind = part.kind;
        if (part.kind == Joint::Kind::Hinge) {
            joint.axis = kRight;
            joint.swingAxis = glm::length(segment) > 1e-4f ? glm::normalize(segment) : -kUp;
            joint.lowLimit = part.limitA;
            joint.highLimit = part.limitB;
        } else {
            // Twist about the part's length; the first swing is about the bone's x: forward and back.
            joint.axis =
                part.shape == Shape::Head || glm::length(segment) < 1e-4f ? kUp : glm::normalize(segment);
            joint.swingAxis = kRight;
            joint.swingLimit1 = part.limitA;
            joint.swingLimit2 = part.limitB;
            joint.twistLimit = part.twist;
        }
        joint.ConnectTo(*above);
    }
    return made;
}

}  // namespace engine
