// SPDX-License-Identifier: MIT
#include "engine/anim/Animator.h"
#include "engine/anim/Skeleton.h"
#include "engine/scene/Node.h"

namespace engine {
namespace {
// Turns `bone` in the world by `share` of the turn that would aim `forward` (a world direction the bone
// carries) at `toTarget`.
void TurnShare(Transform& bone, Vec3 forward, Vec3 toTarget, float share) {
    if (share <= 0.0f) return;
    const Vec3 from = SafeNormalize(forward);
    const Vec3 to = SafeNormalize(toTarget);
    if (from == Vec3{0.0f} || to == Vec3{0.0f}) return;
    const Quat full = glm::rotation(from, to);
    bone.SetRotation(glm::normalize(glm::slerp(kIdentity, full, share) * bone.Rotation()));
}

// The direction to aim at, no further than `maxDegrees` from `forward`.
Vec3 Clamped(Vec3 forward, Vec3 toTarget, float maxDegrees) {
    const float angle = AngleBetween(forward, toTarget);
    if (angle <= maxDegrees || angle <= 0.0f) return toTarget;
    const Quat full = glm::rotation(SafeNormalize(forward), SafeNormalize(toTarget));
    return glm::slerp(kIdentity, full, maxDegrees / angle) * SafeNormalize(forward);
}
}  // namespace

void Animator::ApplyLookAt() {
    if (_lookAt.weight <= 0.0f || !_lookAt.hasPosition) return;
    Skeleton* skeleton = _skeleton.Get();
    Node* headNode = skeleton ? skeleton->Bone(HumanBone::Head) : nullptr;
    if (!headNode) {
        if (FirstReport(Problem::MissingBone, "Head"))
            Warn("cannot look at a point: the skeleton has no Head bone");
        return;
    }
    Transform& head = headNode->GetTransform();
    const float maxDegrees = 180.0f * (1.0f - _lookAt.clampWeight);
    if (maxDegrees <= 0.0f) return;
    const auto headForward = [&] { return head.Rotation() * _headForward; };
    // The clamp counts from where the animation points the head, not from where the turn has got to.
    const Vec3 animatedForward = headForward();
    const auto aim = [&] { return Clamped(animatedForward, _lookAt.position - head.Position(), maxDegrees); };

    // The body bones start the turn and the head finishes it: each takes its share of what is left, so the
    // head ends on the target (within the clamp) whatever the spine did.
    struct Share {
        HumanBone bone;
        float share;
    };
    const float body = _lookAt.weight * _lookAt.bodyWeight;
    const float headWeight = _lookAt.weight * _lookAt.headWeight;
    const Share chain[] = {
        {HumanBone::Spine, 0.2f * body},       {HumanBone::Chest, 0.25f * body},
        {HumanBone::UpperChest, 0.25f * body}, {HumanBone::Neck, 0.4f * headWeight},
        {HumanBone::Head, headWeight},
    };
    for (const Share& part : chain) {
        Node* node = skeleton->Bone(part.bone);
        if (!node || part.share <= 0.0f) continue;
        TurnShare(node->GetTransform(), headForward(), aim(), part.share);
    }

    const float eyes = _lookAt.weight * _lookAt.eyesWeight;
    if (eyes <= 0.0f) return;
    const HumanBone eyeBones[] = {HumanBone::LeftEye, HumanBone::RightEye};
    for (int i = 0; i < 2; ++i) {
        Node* eye = skeleton->Bone(eyeBones[i]);
        if (!eye) continue;
        Transform& transform = eye->GetTransform();
        TurnShare(transform, transform.Rotation() * _eyeForward[i], _lookAt.position - transform.Position(),
                  eyes);
    }
}

}  // namespace engine
