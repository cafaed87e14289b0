// SPDX-License-Identifier: MIT
// Playing an input script: each frame feeds the events that came due, from where the last frame stopped.
#include "engine/runtime/InputScript.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"

namespace engine {

void InputScript::Attach(Engine& engine) {
    engine.SetInputFeeder([this, &engine](std::int64_t frame, double time) { Feed(engine, frame, time); });
}

std::size_t InputScript::Pending() const {
    return (_firstTimed - _nextFramed) + (_events.size() - _nextTimed);
}

void InputScript::Feed(Engine& engine, std::int64_t frame, double time) {
    // Frames and game time only go forward, so each list is fed from where the last frame stopped.
    _due.clear();
    while (_nextFramed < _firstTimed && _events[_nextFramed].frame <= frame) {
        _due.push_back(&_events[_nextFramed++]);
    }
    while (_nextTimed < _events.size() && _events[_nextTimed].time <= time + 1e-6) {
        _due.push_back(&_events[_nextTimed++]);
    }
    // Within a frame the events go in the order the script gives them.
    const auto byIndex = [](const Event* a, const Event* b) { return a->index < b->index; };
    if (!std::is_sorted(_due.begin(), _due.end(), byIndex)) std::sort(_due.begin(), _due.end(), byIndex);
    for (const Event* event : _due) Deliver(engine, *event);
}

void InputScript::Deliver(Engine& engine, const Event& event) {
    InputEvent input;
    input.position = Vec2{event.x, event.y};
    switch (event.kind) {
        case Event::Kind::Touch:
            input.kind = InputEvent::Kind::Touch;
            input.touchPhase = event.phase;
            input.id = event.id;
            break;
        case Event::Kind::PointerPress:
            input.kind = InputEvent::Kind::PointerPress;
            break;
        case Event::Kind::PointerRelease:
            input.kind = InputEvent::Kind::PointerRelease;
            break;
        case Event::Kind::PointerCancel:
            input.kind = InputEvent::Kind::PointerCancel;
            break;
        case Event::Kind::Key:
            input.kind = InputEvent::Kind::Key;
            input.key = _names[event.name];
            input.down = event.down;
            break;
        case Event::Kind::Call: {
            std::string problem;
            if (engine.CallOperation(_names[event.node], _names[event.name], problem)) return;
            if (++_failedCalls <= kLoggedFailures) Log::Error("input: " + Place(event) + ": " + problem);
            return;
        }
    }
    Input::Current().Queue(input);
}

std::string InputScript::Place(const Event& event) const {
    char when[48];
    if (event.timed) {
        std::snprintf(when, sizeof when, " (t %g)", static_cast<double>(event.time));
    } else {
        std::snprintf(when, sizeof when, " (frame %d)", event.frame);
    }
    return _fileName + ":/" + std::to_string(event.index) + when;
}

bool InputScript::CheckRun(std::string& error) const {
    if (const std::size_t pending = Pending(); pending > 0) {
        const Event& first = _nextFramed < _firstTimed ? _events[_nextFramed] : _events[_nextTimed];
        Log::Warning("input: the run ended before " + std::to_string(pending) +
                     " event(s) of the script were due, the first at " + Place(first));
    }
    if (_failedCalls == 0) return true;
    error =
        _fileName + ": " + std::to_string(_failedCalls) + " call(s) of the script found nothing to call" +
        (_failedCalls > kLoggedFailures ? " (the first " + std::to_string(kLoggedFailures) + " are logged)"
                                        : "");
    return false;
}

}  // namespace engine
