// SPDX-License-Identifier: MIT
#include "engine/anim/AnimationSystem.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"

namespace engine {

void AnimationSystem::OnFrameStep(FrameStep /*step*/) {
    Animate(Time::DeltaTime());
}

// Walks the list by index while its size and order stay fixed: as long as `_running` is set, Add
// queues in `_joining` and Remove only empties a slot.
void AnimationSystem::Animate(float deltaTime) {
    _running = true;
    // An animator that becomes live during the step (an event enables one) joins from the next frame.
    const std::size_t count = _animators.size();
    for (std::size_t i = 0; i < count; ++i) {
        Animator* animator = _animators[i];
        if (animator && animator->IsLive()) animator->Animate(deltaTime);
    }
    _running = false;
    // Empty slots must go before the joining animators come in, as the search in Add reads
    // Sequence() through the pointers it meets. `_running` is already false, so Add inserts here
    // instead of queueing.
    if (_sweep) {
        _animators.erase(std::remove(_animators.begin(), _animators.end(), nullptr), _animators.end());
        _sweep = false;
    }
    for (Animator* animator : _joining) Add(*animator);
    _joining.clear();
}

void AnimationSystem::Add(Animator& animator) {
    if (_running) {
        if (std::find(_joining.begin(), _joining.end(), &animator) == _joining.end())
            _joining.push_back(&animator);
        return;
    }
    if (std::find(_animators.begin(), _animators.end(), &animator) != _animators.end()) return;
    // Keeps the list in rising Sequence() order: 2 goes between 1 and 3.
    const auto at = std::upper_bound(
        _animators.begin(), _animators.end(), animator.Sequence(),
        [](std::uint64_t sequence, const Animator* other) { return sequence < other->Sequence(); });
    _animators.insert(at, &animator);
}

void AnimationSystem::Remove(Animator& animator) {
    // An animator queued and removed within one step must leave the queue too, or its pointer
    // would still be added afterwards.
    _joining.erase(std::remove(_joining.begin(), _joining.end(), &animator), _joining.end());
    const auto it = std::find(_animators.begin(), _animators.end(), &animator);
    if (it == _animators.end()) return;
    if (_running) {
        *it = nullptr;
        _sweep = true;
    } else {
        _animators.erase(it);
    }
}

}  // namespace engine
