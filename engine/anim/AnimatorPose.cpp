// SPDX-License-Identifier: MIT
#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/scene/Node.h"

namespace engine {
namespace {
// Where in a clip's own seconds a state's normalized time falls.
float ClipTime(float normalizedTime, float length, bool loop) {
    // Looping keeps only the fraction: 2.25 in a 2 second clip falls at 0.5 seconds, and exactly 1
    // wraps to 0. Without looping, anything past 1 stays at the clip's end.
    if (loop) return (normalizedTime - std::floor(normalizedTime)) * length;
    return std::clamp(normalizedTime, 0.0f, 1.0f) * length;
}

// The root's motion between two clip times of one play-through, in the character's frame at the first.
struct Motion {
    Vec3 position{0.0f};
    Quat rotation = kIdentity;
    // Appends a motion measured in the frame where this one ends. The position has to be updated
    // first, because the step must be turned by the rotation reached so far, not by the one that
    // includes `next`.
    void Then(const Motion& next) {
        position += rotation * next.position;
        rotation = glm::normalize(rotation * next.rotation);
    }
};
// Undoing the rotation at `from` makes the result independent of which way the clip's root faces
// by then. Both times must lie in the same play-through: across a loop's end the difference would
// be the jump back to the start.
Motion Between(const AnimationClip& clip, float from, float to) {
    const Quat startRotation = clip.Sample(clip.rootRotations, from, kIdentity);
    const Quat toStart = glm::inverse(startRotation);
    Motion motion;
    motion.position = toStart * (clip.Sample(clip.rootPositions, to, Vec3{0.0f}) -
                                 clip.Sample(clip.rootPositions, from, Vec3{0.0f}));
    motion.rotation = toStart * clip.Sample(clip.rootRotations, to, kIdentity);
    return motion;
}
// The root's motion over a step of a state from one normalized time to another, across loop ends.
Motion StepMotion(const AnimationClip& clip, float from, float to, bool loop) {
    // Both times are clamped, so a state that is held at its end gives no motion.
    if (!loop) return Between(clip, ClipTime(from, clip.length, false), ClipTime(to, clip.length, false));
    Motion total;
    float at = from;
    // A step longer than a few loops is a hitch; the rest of it moves nothing.
    for (int guard = 0; guard < 4 && at < to; ++guard) {
        // The step is cut at each loop end and the pieces are chained. From 0.8 to 2.3 they are
        // 0.8 to 1, a whole loop, and 0 to 0.3. With four pieces at most, a step from 0.5 to 9
        // stops at 4.
        const float loopEnd = std::floor(at) + 1.0f;
        const float until = std::min(to, loopEnd);
        const float start = (at - std::floor(at)) * clip.length;
        // A piece that reaches the loop's end must sample the clip's full length, not the wrapped
        // time 0.
        const float end = until >= loopEnd ? clip.length : (until - std::floor(at)) * clip.length;
        total.Then(Between(clip, start, end));
        at = until;
    }
    return total;
}
}  // namespace

// Starts from the rest pose, so bones and blend shapes the clip does not drive keep their rest
// values, and a state without a clip gives the rest pose as a whole.
void Animator::SampleState(int layer, const StatePlay& play, Pose& out) const {
    out.positions = _rest.positions;
    out.rotations = _rest.rotations;
    out.weights = _shapeRest;
    const AnimatorState* state = StateOf(layer, play);
    if (!state || state->clip < 0) return;
    const AnimationClip& clip = *_bound->clips[static_cast<std::size_t>(state->clip)];
    const float time = ClipTime(play.time, clip.length, state->loop);
    // The slots of all clips lie in one array, each clip's from its own start: with a start of 5,
    // track 2 is entry 7. A negative slot means the track has no bone here and is skipped.
    const std::size_t start =
        static_cast<std::size_t>(_clipTrackStart[static_cast<std::size_t>(state->clip)]);
    for (std::size_t k = 0; k < clip.tracks.size(); ++k) {
        const int slot = _trackSlots[start + k];
        if (slot < 0) continue;
        const BoneTrack& track = clip.tracks[k];
        const auto s = static_cast<std::size_t>(slot);
        out.positions[s] = clip.Sample(track.positions, time, out.positions[s]);
        out.rotations[s] = clip.Sample(track.rotations, time, out.rotations[s]);
    }
    SampleBlendShapes(state->clip, time, out);
}

// Layer 0 is built straight into _pose; each later one is built in _layerPose and then mixed over
// it. The layers must run in order, since each blends with what the earlier ones left.
void Animator::BuildPose() {
    const std::size_t count = _bones.size();
    for (std::size_t layer = 0; layer < _layers.size(); ++layer) {
        const LayerPlay& play = _layers[layer];
        const int index = static_cast<int>(layer);
        Pose& target = layer == 0 ? _pose : _layerPose;
        SampleState(index, play.current, target);
        if (play.fading) {
            SampleState(index, play.next, _nextPose);
            // The fade weight grows from 0 to 1: 0.1 seconds into a 0.25 second fade it is 0.4. A
            // duration of 0 counts as finished, which avoids dividing by zero.
            const float w = play.fadeDuration > 0.0f ? Clamp01(play.fadeElapsed / play.fadeDuration) : 1.0f;
            for (std::size_t i = 0; i < count; ++i) {
                target.positions[i] = glm::mix(target.positions[i], _nextPose.positions[i], w);
                target.rotations[i] = glm::slerp(target.rotations[i], _nextPose.rotations[i], w);
            }
            MixBlendShapes(_nextPose, w, nullptr, target);
        }
        if (layer == 0) continue;
        // A later layer overrides, by its weight, only the bones its own clips move.
        const float weight = Clamp01(_bound->layers[layer].weight);
        if (weight <= 0.0f) continue;
        MixBlendShapes(_layerPose, weight, _shapeLayerMask.data() + layer * _shapes.size(), _pose);
        // The mask holds one entry per bone for each layer, one layer after another: with 50
        // bones, layer 2 starts at entry 100.
        const char* mask = &_layerMask[layer * count];
        for (std::size_t i = 0; i < count; ++i) {
            if (!mask[i]) continue;
            _pose.positions[i] = glm::mix(_pose.positions[i], _layerPose.positions[i], weight);
            _pose.rotations[i] = glm::slerp(_pose.rotations[i], _layerPose.rotations[i], weight);
        }
    }
}

void Animator::WritePose() {
    for (std::size_t i = 0; i < _bones.size(); ++i) {
        Node* bone = _bones[i].Get();
        // A bone whose node no longer resolves is skipped, while the others keep their index into
        // the pose.
        if (!bone) continue;
        Transform& transform = bone->GetTransform();
        // Bones that hold still are left alone, so that nothing below them is recomputed.
        if (transform.LocalPosition() != _pose.positions[i]) transform.SetLocalPosition(_pose.positions[i]);
        if (transform.LocalRotation() != _pose.rotations[i]) transform.SetLocalRotation(_pose.rotations[i]);
    }
    WriteBlendShapes();
}

// Only layer 0 moves the root. The motion covers the span from previousTime to time, so both must
// describe the current step when this runs.
void Animator::ApplyRootMotion() {
    if (!applyRootMotion || _layers.empty()) return;
    const LayerPlay& play = _layers[0];
    const auto motionOf = [&](const StatePlay& state, Motion& out) {
        const AnimatorState* data = StateOf(0, state);
        if (!data || data->clip < 0) return false;
        const AnimationClip& clip = *_bound->clips[static_cast<std::size_t>(data->clip)];
        // A state whose time stood still or went back gives no motion.
        if (!clip.HasRootMotion() || state.time <= state.previousTime) return false;
        out = StepMotion(clip, state.previousTime, state.time, data->loop);
        return true;
    };
    Motion motion;
    const bool moving = motionOf(play.current, motion);
    if (play.fading) {
        Motion next;
        const bool nextMoving = motionOf(play.next, next);
        const float w = play.fadeDuration > 0.0f ? Clamp01(play.fadeElapsed / play.fadeDuration) : 1.0f;
        // A side without motion counts as standing still, so a fade from walking to idle slows
        // down smoothly: a step of 0.04 at a weight of 0.25 becomes 0.03.
        motion.position =
            glm::mix(moving ? motion.position : Vec3{0.0f}, nextMoving ? next.position : Vec3{0.0f}, w);
        motion.rotation =
            glm::slerp(moving ? motion.rotation : kIdentity, nextMoving ? next.rotation : kIdentity, w);
        if (!moving && !nextMoving) return;
    } else if (!moving) {
        return;
    }
    Transform& root = GetTransform();
    // Read before the turn is applied, because the step's position is measured in the frame at its
    // start. Using the new rotation would bend the path.
    const Quat rotation = root.Rotation();
    root.SetRotation(glm::normalize(rotation * motion.rotation));
    MoveRoot(rotation * motion.position);
}

}  // namespace engine
