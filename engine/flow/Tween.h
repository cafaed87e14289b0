// SPDX-License-Identifier: MIT
#pragma once
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class Node;
class Scene;

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, InOutSine, OutCubic, InOutCubic, OutBack };
float ApplyEase(Ease ease, float t);

struct TweenState {
    std::shared_ptr<ObjectLink> target;               // the tween dies quietly with its target
    std::function<std::function<void(float)>()> begin;  // captures the start value at the first step
    std::function<void(float)> apply;                 // eased progress 0..1 to the target's value
    std::function<void()> onComplete;
    float duration = 0.0f;
    float delay = 0.0f;
    float elapsed = 0.0f;
    Ease ease = Ease::OutQuad;
    bool killed = false;
    bool finished = false;
};

// A handle on a running tween. Tweens advance in the frame's Tweens step with the game's frame time. They end
// exactly on their target value and then call their completion callback, once.
class TweenHandle {
public:
    TweenHandle() = default;
    explicit TweenHandle(std::shared_ptr<TweenState> state) : _state(std::move(state)) {}

    TweenHandle& OnComplete(std::function<void()> callback);
    TweenHandle& SetEase(Ease ease);
    TweenHandle& SetDelay(float seconds);
    // Stops the tween where it is; with complete, it jumps to its end value and calls its callback first.
    void Kill(bool complete = false);
    bool IsActive() const { return _state && !_state->killed && !_state->finished; }

private:
    std::shared_ptr<TweenState> _state;
};

// The scene's tweens. The default easing is OutQuad: quick to start, gentle to land.
class TweenRunner {
public:
    TweenHandle Add(std::shared_ptr<ObjectLink> target, float duration,
                    std::function<std::function<void(float)>()> begin);
    void Step(float deltaTime);
    // Kills every tween on `target` (no callbacks).
    void KillAll(const Object& target);
    void Clear() { _tweens.clear(); }
    std::size_t Count() const { return _tweens.size(); }

private:
    void RunGuarded(const std::function<void()>& callback);

    std::vector<std::shared_ptr<TweenState>> _tweens;
    std::set<std::string> _missingReported;
};

// The tweening library's front door. Every tween belongs to the scene of its target.
namespace tween {
TweenHandle Move(Node& node, Vec3 to, float duration);
TweenHandle LocalMove(Node& node, Vec3 to, float duration);
TweenHandle Rotate(Node& node, Quat to, float duration);
TweenHandle LocalRotate(Node& node, Quat to, float duration);
TweenHandle Scale(Node& node, Vec3 to, float duration);
// Any float or colour owned by `target` (a component or node of `scene`): the start value is read when the
// tween begins.
TweenHandle Float(Scene& scene, const Object& target, std::function<float()> get, std::function<void(float)> set,
                  float to, float duration);
TweenHandle ColorTo(Scene& scene, const Object& target, std::function<Color()> get,
                    std::function<void(Color)> set, Color to, float duration);
// A plain value from `from` to `to`, fed to `set`, alive while `target` is.
TweenHandle Value(Scene& scene, const Object& target, float from, float to, float duration,
                  std::function<void(float)> set);
}  // namespace tween

}  // namespace engine
