// SPDX-License-Identifier: MIT
#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {
// Loops a fast state may run through in one step before its events are skipped: a frame that long is a
// hitch, and a burst of footsteps would be worse than none.
constexpr int kMaxEventLoops = 4;
}  // namespace

void Animator::Advance(int layer, StatePlay& play, float deltaTime) {
    play.previousTime = play.time;
    if (const AnimatorState* state = StateOf(layer, play)) {
        play.time += deltaTime * StateRate(*state) / StateLength(*state);
    }
}

void Animator::StepStateMachine(float deltaTime) {
    bool checked = false;
    for (int layer = 0; layer < static_cast<int>(_layers.size()); ++layer) {
        if (AdvanceLayer(layer, deltaTime)) checked = true;
    }
    // A trigger is for the state it was set in. Left set, it would fire the next state that can leave on it
    // the moment that state begins.
    if (checked) DropUnusedTriggers();
}

bool Animator::AdvanceLayer(int layer, float deltaTime) {
    LayerPlay& play = _layers[static_cast<std::size_t>(layer)];
    Advance(layer, play.current, deltaTime);
    QueueEvents(layer, play.current);
    if (play.fading) {
        Advance(layer, play.next, deltaTime);
        QueueEvents(layer, play.next);
        play.fadeElapsed += deltaTime;
        if (play.fadeElapsed >= play.fadeDuration) {
            play.current = play.next;
            play.fading = false;
        }
    }
    // No transition interrupts a cross-fade: what is set meanwhile is checked in the state it arrives in.
    if (play.fading) {
        play.check = LayerCheck::Waited;
        return false;
    }
    play.check = TryTransitions(layer) ? LayerCheck::Fired : LayerCheck::Stayed;
    return true;
}

bool Animator::ConditionsHold(const StateTransition& transition) const {
    for (const TransitionCondition& condition : transition.conditions) {
        const ParameterValue& value = _parameters[static_cast<std::size_t>(condition.parameter)];
        const bool isInt =
            _bound->parameters[static_cast<std::size_t>(condition.parameter)].type == ParameterType::Int;
        const float number = isInt ? static_cast<float>(value.i) : value.f;
        bool holds = false;
        switch (condition.mode) {
            case ConditionMode::If:
                holds = value.b;
                break;
            case ConditionMode::IfNot:
                holds = !value.b;
                break;
            case ConditionMode::Greater:
                holds = number > condition.threshold;
                break;
            case ConditionMode::Less:
                holds = number < condition.threshold;
                break;
            case ConditionMode::Equals:
                holds = value.i == static_cast<int>(std::lround(condition.threshold));
                break;
            case ConditionMode::NotEqual:
                holds = value.i != static_cast<int>(std::lround(condition.threshold));
                break;
        }
        if (!holds) return false;
    }
    return true;
}

bool Animator::ExitTimeReached(const StateTransition& transition, const AnimatorState& state,
                               const StatePlay& play) const {
    if (!transition.hasExitTime) return true;
    const float exit = transition.exitTime;
    // From the exit time on, a held state stays ready; a looping one is ready in the rest of each loop, and
    // in any step that ran past an exit point whole.
    if (!state.loop || exit >= 1.0f) return play.time >= exit;
    const float fraction = play.time - std::floor(play.time);
    const bool crossed =
        std::floor(play.time - exit) > std::floor(play.previousTime - exit) && play.time >= exit;
    return fraction >= exit || crossed;
}

bool Animator::TryTransitions(int layer) {
    const AnimatorLayer& data = _bound->layers[static_cast<std::size_t>(layer)];
    LayerPlay& play = _layers[static_cast<std::size_t>(layer)];
    const AnimatorState* state = StateOf(layer, play.current);
    if (!state) return false;
    for (int index : data.anyStateTransitions) {
        const StateTransition& transition = data.transitions[static_cast<std::size_t>(index)];
        if (transition.to == play.current.state && !transition.canTransitionToSelf) continue;
        if (ConditionsHold(transition) && ExitTimeReached(transition, *state, play.current)) {
            Fire(layer, transition);
            return true;
        }
    }
    for (int index : state->transitions) {
        const StateTransition& transition = data.transitions[static_cast<std::size_t>(index)];
        if (ConditionsHold(transition) && ExitTimeReached(transition, *state, play.current)) {
            Fire(layer, transition);
            return true;
        }
    }
    return false;
}

void Animator::Fire(int layer, const StateTransition& transition) {
    for (const TransitionCondition& condition : transition.conditions) {
        if (_bound->parameters[static_cast<std::size_t>(condition.parameter)].type == ParameterType::Trigger)
            _parameters[static_cast<std::size_t>(condition.parameter)].b = false;
    }
    LayerPlay& play = _layers[static_cast<std::size_t>(layer)];
    const StatePlay destination{transition.to, transition.offset, transition.offset};
    if (transition.duration <= 0.0f) {
        play.current = destination;
        play.fading = false;
    } else {
        play.next = destination;
        play.fading = true;
        play.fadeElapsed = 0.0f;
        play.fadeDuration = transition.duration;
    }
}

void Animator::DropUnusedTriggers() {
    for (std::size_t p = 0; p < _parameters.size(); ++p) {
        if (_bound->parameters[p].type != ParameterType::Trigger || !_parameters[p].b) continue;
        if (!TriggerAwaited(static_cast<int>(p))) _parameters[p].b = false;
    }
}

bool Animator::TriggerAwaited(int parameter) const {
    const auto lists = [parameter](const StateTransition& transition) {
        for (const TransitionCondition& condition : transition.conditions) {
            if (condition.parameter == parameter) return true;
        }
        return false;
    };
    for (int layer = 0; layer < static_cast<int>(_layers.size()); ++layer) {
        const AnimatorLayer& data = _bound->layers[static_cast<std::size_t>(layer)];
        const LayerPlay& play = _layers[static_cast<std::size_t>(layer)];
        // A layer that fired has left the state the trigger was set in.
        if (play.check == LayerCheck::Fired) continue;
        const bool waited = play.check == LayerCheck::Waited;
        const StatePlay& at = waited ? play.next : play.current;
        const AnimatorState* state = StateOf(layer, at);
        if (!state) continue;
        // A layer still cross-fading keeps what the state it moves to could use; one that checked keeps only
        // what an exit time holds back.
        const auto awaits = [&](const StateTransition& transition) {
            if (!lists(transition)) return false;
            if (waited) return true;
            return transition.hasExitTime && ConditionsHold(transition) &&
                   !ExitTimeReached(transition, *state, play.current);
        };
        for (int index : data.anyStateTransitions) {
            const StateTransition& transition = data.transitions[static_cast<std::size_t>(index)];
            if (transition.to == at.state && !transition.canTransitionToSelf) continue;
            if (awaits(transition)) return true;
        }
        for (int index : state->transitions) {
            if (awaits(data.transitions[static_cast<std::size_t>(index)])) return true;
        }
    }
    return false;
}

void Animator::QueueEvents(int layer, const StatePlay& play) {
    const AnimatorState* state = StateOf(layer, play);
    if (!state || state->clip < 0 || play.time <= play.previousTime) return;
    const AnimationClip& clip = *_bound->clips[static_cast<std::size_t>(state->clip)];
    if (clip.events.empty()) return;
    // Events are due at normalized times (event time / length) + each loop; a held clip has only loop 0.
    // A step covers [previous, now), so an event at the clip's start plays as the state begins.
    const float length = clip.length;
    const int firstLoop = state->loop ? static_cast<int>(std::floor(play.previousTime)) : 0;
    const int lastLoop =
        state->loop ? std::min(static_cast<int>(std::floor(play.time)), firstLoop + kMaxEventLoops) : 0;
    for (int loop = firstLoop; loop <= lastLoop; ++loop) {
        for (std::size_t e = 0; e < clip.events.size(); ++e) {
            float at = clip.events[e].time / length;
            if (state->loop && at >= 1.0f) at = 0.0f;
            at += static_cast<float>(loop);
            // An event at the very end of a held clip plays once, as the clip reaches its end.
            const bool due = state->loop || at < 1.0f ? play.previousTime <= at && at < play.time
                                                      : play.previousTime < 1.0f && play.time >= 1.0f;
            if (due) _pendingEvents.push_back(PendingEvent{state->clip, static_cast<int>(e)});
        }
    }
}

void Animator::DispatchEvents() {
    // Operations run after the whole step, so that one that changes this animator finds it consistent.
    for (std::size_t p = 0; p < _pendingEvents.size(); ++p) {
        const PendingEvent pending = _pendingEvents[p];
        if (!Bound() || pending.clip >= static_cast<int>(_bound->clips.size())) break;
        const AnimationClip& clip = *_bound->clips[static_cast<std::size_t>(pending.clip)];
        const std::string& operation = clip.events[static_cast<std::size_t>(pending.event)].operation;
        bool received = false;
        const auto& components = GetNode().Components();
        for (std::size_t i = 0; i < components.size(); ++i) {
            Component& component = *components[i];
            if (!component.IsLive()) continue;
            const FieldTable& fields = ComponentRegistry::FieldsOf(component);
            if (!fields.HasOperation(operation)) continue;
            received = true;
            GetScene().Call(component, "animation event", [&] { fields.Call(component, operation); });
        }
        if (!received && FirstReport(Problem::NoReceiver, operation)) {
            Warn("clip \"" + clip.name + "\" calls \"" + operation +
                 "\", which no live component of this node offers");
        }
    }
    _pendingEvents.clear();
}

}  // namespace engine
