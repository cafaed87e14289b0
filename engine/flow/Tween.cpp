// SPDX-License-Identifier: MIT
#include "engine/flow/Tween.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Ref.h"

#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace engine {

// Turns a running clock into values that glide from a start to an end. Each helper in the tween
// namespace hands its target's scene a begin function; TweenRunner calls it when the tween first
// advances, and it reads the start value where one is needed and returns the apply function that
// writes progress to the target. Step then moves each live tween on by the frame time, eases its
// progress and calls apply. Handles and the runner share one TweenState per tween, and its killed
// and finished flags end it.
float ApplyEase(Ease ease, float t) {
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return t * (2.0f - t);
        // The halves meet at t = 0.5: 2 * 0.25 is 0.5, and so is -1 + (4 - 1) * 0.5.
        case Ease::InOutQuad: return t < 0.5f ? 2.0f * t * t : -1.0f + (4.0f - 2.0f * t) * t;
        case Ease::InOutSine: return 0.5f * (1.0f - std::cos(kPi * t));
        case Ease::OutCubic: {
            const float u = t - 1.0f;
            return u * u * u + 1.0f;
        }
        case Ease::InOutCubic:
            return t < 0.5f ? 4.0f * t * t * t : (t - 1.0f) * (2.0f * t - 2.0f) * (2.0f * t - 2.0f) + 1.0f;
        case Ease::OutBack: {
            constexpr float c1 = 1.70158f;
            constexpr float c3 = c1 + 1.0f;
            const float u = t - 1.0f;
            return 1.0f + c3 * u * u * u + c1 * u * u;
        }
    }
    // Reached only by a value outside the enumerators, which then eases linearly.
    return t;
}

// Replaces an earlier callback. Set on a tween that has already ended, it is never called.
TweenHandle& TweenHandle::OnComplete(std::function<void()> callback) {
    if (_state) _state->onComplete = std::move(callback);
    return *this;
}

// Takes effect at the next step with the elapsed time kept, so changing the curve midway can make
// the value jump.
TweenHandle& TweenHandle::SetEase(Ease ease) {
    if (_state) _state->ease = ease;
    return *this;
}

// Sets the wait still to come. On a tween under way it acts as a pause: elapsed and the captured
// start value stay as they are. Zero or less means no wait.
TweenHandle& TweenHandle::SetDelay(float seconds) {
    if (_state) _state->delay = seconds;
    return *this;
}

void TweenHandle::Kill(bool complete) {
    if (!IsActive()) return;
    if (complete && _state->target && _state->target->target) {
        // A tween completed before its first step, perhaps still in its delay, has no apply
        // function yet, so it is made here.
        if (!_state->apply && _state->begin) _state->apply = _state->begin();
        if (_state->apply) _state->apply(1.0f);
        // Marked before the callback runs, so a Kill on the same handle from inside it does
        // nothing. The callback is moved to a local so that it outlives a new OnComplete made
        // while it runs.
        _state->finished = true;
        if (auto callback = std::move(_state->onComplete)) callback();
        return;
    }
    // Only a flag: Step drops the entry later, so a tween may be killed from a callback while Step
    // walks the list.
    _state->killed = true;
}

// Catches only MissingReference; other exceptions pass on to the caller of Step.
void TweenRunner::RunGuarded(const std::function<void()>& callback) {
    try {
        callback();
    } catch (const MissingReference& missing) {
        // Once per field, as for component hooks: a broken callback must not stop the other tweens.
        if (_missingReported.insert(missing.Field()).second) {
            Log::Warning(std::string("tween: a completion callback used the empty reference '") + missing.Field() +
                         "'");
        }
    }
}

// Nothing is read or written until Step reaches the tween. Earlier tweens on the same target are
// left running; where two write the same value, the one added later wins each frame.
TweenHandle TweenRunner::Add(std::shared_ptr<ObjectLink> target, float duration,
                             std::function<std::function<void(float)>()> begin) {
    auto state = std::make_shared<TweenState>();
    state->target = std::move(target);
    // A negative duration becomes 0, which ends the tween at its first step.
    state->duration = std::max(0.0f, duration);
    state->begin = std::move(begin);
    _tweens.push_back(state);
    return TweenHandle(state);
}

void TweenRunner::Step(float deltaTime) {
    // Tweens started by a completion callback begin in the next frame.
    const std::size_t count = _tweens.size();
    for (std::size_t i = 0; i < count; ++i) {
        // A copy, not a reference: a callback may add tweens and make the vector move its storage.
        std::shared_ptr<TweenState> state = _tweens[i];
        if (state->killed || state->finished) continue;
        if (!state->target || !state->target->target) {
            state->killed = true;
            continue;
        }
        float step = deltaTime;
        if (state->delay > 0.0f) {
            state->delay -= step;
            if (state->delay > 0.0f) continue;
            // The part of the frame left after the delay counts as motion. With 0.1 s of delay and
            // a 0.25 s frame, delay becomes -0.15 and the tween advances 0.15 s.
            step = -state->delay;
            state->delay = 0.0f;
        }
        if (!state->apply) state->apply = state->begin();
        state->elapsed += step;
        const bool done = state->elapsed >= state->duration;
        // The last step passes exactly 1, and the division is skipped when done, so a zero
        // duration never divides by zero.
        state->apply(done ? 1.0f : ApplyEase(state->ease, state->elapsed / state->duration));
        if (done) {
            state->finished = true;
            if (auto callback = std::move(state->onComplete)) RunGuarded(callback);
        }
    }
    std::erase_if(_tweens, [](const std::shared_ptr<TweenState>& s) { return s->killed || s->finished; });
}

// Matches by the shared link and only sets flags, so Count still includes these tweens until the
// next Step.
void TweenRunner::KillAll(const Object& target) {
    for (auto& state : _tweens) {
        if (state->target == target.Link()) state->killed = true;
    }
}

namespace tween {
namespace {
// At the end these return b itself, as a + (b - a) can miss it by a rounding error.
Vec3 LerpVec(Vec3 a, Vec3 b, float t) { return t >= 1.0f ? b : a + (b - a) * t; }
Color LerpColor(Color a, Color b, float t) { return t >= 1.0f ? b : a + (b - a) * t; }
float LerpFloat(float a, float b, float t) { return t >= 1.0f ? b : a + (b - a) * t; }
// glm::slerp takes the shorter way round, so a turn of 270 degrees runs as 90 degrees the other
// way.
Quat SlerpQuat(Quat a, Quat b, float t) { return t >= 1.0f ? b : glm::slerp(a, b, t); }
}  // namespace

TweenHandle Move(Node& node, Vec3 to, float duration) {
    // The raw pointer is used only in begin and apply, and the runner checks the node's link
    // before calling either.
    Node* n = &node;
    return node.GetScene().Tweens().Add(node.Link(), duration, [n, to] {
        const Vec3 from = n->GetTransform().Position();
        return std::function<void(float)>([n, from, to](float t) { n->GetTransform().SetPosition(LerpVec(from, to, t)); });
    });
}

TweenHandle LocalMove(Node& node, Vec3 to, float duration) {
    Node* n = &node;
    return node.GetScene().Tweens().Add(node.Link(), duration, [n, to] {
        const Vec3 from = n->GetTransform().LocalPosition();
        return std::function<void(float)>(
            [n, from, to](float t) { n->GetTransform().SetLocalPosition(LerpVec(from, to, t)); });
    });
}

TweenHandle Rotate(Node& node, Quat to, float duration) {
    Node* n = &node;
    return node.GetScene().Tweens().Add(node.Link(), duration, [n, to] {
        const Quat from = n->GetTransform().Rotation();
        return std::function<void(float)>([n, from, to](float t) { n->GetTransform().SetRotation(SlerpQuat(from, to, t)); });
    });
}

TweenHandle LocalRotate(Node& node, Quat to, float duration) {
    Node* n = &node;
    return node.GetScene().Tweens().Add(node.Link(), duration, [n, to] {
        const Quat from = n->GetTransform().LocalRotation();
        return std::function<void(float)>(
            [n, from, to](float t) { n->GetTransform().SetLocalRotation(SlerpQuat(from, to, t)); });
    });
}

TweenHandle Scale(Node& node, Vec3 to, float duration) {
    Node* n = &node;
    return node.GetScene().Tweens().Add(node.Link(), duration, [n, to] {
        const Vec3 from = n->GetTransform().LocalScale();
        return std::function<void(float)>([n, from, to](float t) { n->GetTransform().SetLocalScale(LerpVec(from, to, t)); });
    });
}

// Here target only sets how long the tween lives; the value itself passes through get, called
// once, and set, called at each step. Both must be non-empty.
TweenHandle Float(Scene& scene, const Object& target, std::function<float()> get, std::function<void(float)> set,
                  float to, float duration) {
    return scene.Tweens().Add(target.Link(), duration, [get = std::move(get), set = std::move(set), to] {
        const float from = get();
        return std::function<void(float)>([set, from, to](float t) { set(LerpFloat(from, to, t)); });
    });
}

TweenHandle ColorTo(Scene& scene, const Object& target, std::function<Color()> get,
                    std::function<void(Color)> set, Color to, float duration) {
    return scene.Tweens().Add(target.Link(), duration, [get = std::move(get), set = std::move(set), to] {
        const Color from = get();
        return std::function<void(float)>([set, from, to](float t) { set(LerpColor(from, to, t)); });
    });
}

// With the start given, nothing is read from the target. The first value set is already past
// `from`: from 0 to 10 over 1 s with OutQuad, a first frame of 0.1 s sets 1.9.
TweenHandle Value(Scene& scene, const Object& target, float from, float to, float duration,
                  std::function<void(float)> set) {
    return scene.Tweens().Add(target.Link(), duration, [set = std::move(set), from, to] {
        return std::function<void(float)>([set, from, to](float t) { set(LerpFloat(from, to, t)); });
    });
}
}  // namespace tween

}  // namespace engine
