// SPDX-License-Identifier: MIT
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/CharacterMover.h"
#include "engine/scene/Node.h"

namespace engine {

void Animator::MatchTarget(Vec3 matchPosition, Quat matchRotation, HumanBone bone,
                           const MatchTargetWeightMask& weightMask, float startNormalizedTime,
                           float targetNormalizedTime) {
    if (_match.active || !Bound() || _layers.empty() || _layers[0].fading) return;
    if (!GetBoneTransform(bone)) {
        if (FirstReport(Problem::MissingBone, HumanBoneName(bone)))
            Warn(std::string("cannot match a target: the skeleton has no ") + HumanBoneName(bone) + " bone");
        return;
    }
    const StatePlay& play = _layers[0].current;
    const AnimatorState* state = StateOf(0, play);
    if (!state) return;
    const float start = Clamp01(startNormalizedTime);
    const float end = std::max(start, Clamp01(targetNormalizedTime));
    // The window is in the current loop; once it has passed, a looping state matches in its next loop.
    float base = 0.0f;
    if (state->loop) {
        base = std::floor(play.time);
        if (play.time - base >= end) base += 1.0f;
    } else if (play.time >= end) {
        return;
    }
    _match.active = true;
    _match.state = play.state;
    _match.bone = bone;
    _match.position = matchPosition;
    _match.rotation = glm::normalize(matchRotation);
    _match.mask = weightMask;
    _match.start = base + start;
    _match.end = base + end;
}

void Animator::InterruptMatchTarget(bool completeMatch) {
    if (!_match.active) return;
    if (completeMatch) ApplyMatch(1.0f);
    _match.active = false;
}

void Animator::UpdateMatch() {
    if (!_match.active) return;
    const StatePlay& play = _layers[0].current;
    if (play.state != _match.state || _layers[0].fading) {
        _match.active = false;
        return;
    }
    if (play.time < _match.start) return;
    // Each step takes its share of what is left, so that the bone is on the goal as the window closes
    // whatever the animation did to it on the way.
    const float from = std::max(play.previousTime, _match.start);
    const float fraction =
        play.time >= _match.end || _match.end <= from ? 1.0f : (play.time - from) / (_match.end - from);
    ApplyMatch(Clamp01(fraction));
    if (play.time >= _match.end) _match.active = false;
}

void Animator::ApplyMatch(float fraction) {
    Transform* bone = GetBoneTransform(_match.bone);
    if (!bone) return;
    Transform& root = GetTransform();
    const Vec3 pivot = bone->Position();
    Vec3 motion{0.0f};
    const float turn = Clamp01(_match.mask.rotationWeight) * fraction;
    if (turn > 0.0f) {
        // Turns the character about the bone, so that the turn does not move the bone: the turn about the
        // root here, and the root's swing about the bone in the motion below.
        const Quat toGoal = glm::normalize(_match.rotation * glm::inverse(bone->Rotation()));
        const Quat step = glm::slerp(kIdentity, toGoal, turn);
        motion = pivot + step * (root.Position() - pivot) - root.Position();
        root.SetRotation(glm::normalize(step * root.Rotation()));
    }
    const Vec3 error = (_match.position - pivot) * glm::clamp(_match.mask.positionWeight, 0.0f, 1.0f);
    MoveRoot(motion + error * fraction);
}

void Animator::MoveRoot(Vec3 motion) {
    if (motion == Vec3{0.0f}) return;
    // The character's own body decides where it may go: an agent keeps to its navigation mesh, a mover
    // collides and slides; only a character with neither is simply put there.
    if (NavAgent* agent = GetComponent<NavAgent>(); agent && agent->IsLive()) {
        agent->Move(motion);
    } else if (CharacterMover* mover = GetComponent<CharacterMover>(); mover && mover->IsLive()) {
        mover->Move(motion);
    } else {
        GetTransform().SetPosition(GetTransform().Position() + motion);
    }
}

}  // namespace engine
