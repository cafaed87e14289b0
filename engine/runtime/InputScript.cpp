// SPDX-License-Identifier: MIT
// Playing an input script: each frame feeds the events that came due, from where the last frame stopped.
#include "engine/runtime/InputScript.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldTable.h"

namespace engine {

namespace {
// Field values of a "set" event go through the field table as content does; a value of the wrong kind is
// said, not guessed at.
class SetContext final : public FieldContext {
public:
    Node* FindNode(std::string_view) override { return nullptr; }
    void Error(std::string message) override {
        // Only the first message is kept, so later errors from the same load do not hide it.
        if (error.empty()) error = std::move(message);
    }
    std::string error;
};

// Picks by the same walk and the same conditions as InputRecorder::ReadRecord, so a recorded "set"
// lands on the component it was read from. Gives null when no such component is live.
Component* FirstLive(Scene& scene, std::string_view type) {
    for (Node* node : scene.AllNodes()) {
        if (node->IsDestroying() || !node->IsActiveInHierarchy()) continue;
        for (const auto& c : node->Components()) {
            if (c->TypeName() == type && c->IsLive()) return c.get();
        }
    }
    return nullptr;
}
}  // namespace

void InputScript::Attach(Engine& engine) {
    // Both callbacks hold `this` and the engine by reference, so both objects must outlive the
    // last frame that calls them.
    engine.SetInputFeeder([this, &engine](std::int64_t frame, double time) { Feed(engine, frame, time); });
    // The record's values land once the controls have relayed this frame's input, before anyone reads it.
    engine.AddStepHook(FrameStep::Time, [this, &engine] { ApplySets(engine); });
}

// Writes the values of the "set" events that Deliver put aside. In such an event `name` is the
// index of the component type in `_names`, and `node` the index of its fields in `_values`.
void InputScript::ApplySets(Engine& engine) {
    for (const Event* event : _sets) {
        const std::string& type = _names[event->name];
        Component* target = FirstLive(engine.GetScene(), type);
        std::string problem;
        if (!target) {
            // Between scenes (a fade, a cut scene) there is no record to set: nothing is lost.
            continue;
        }
        const FieldTable& table = ComponentRegistry::FieldsOf(*target);
        for (const auto& [name, value] : _values[event->node].items()) {
            const Field* field = table.Find(name);
            SetContext context;
            if (!field || !field->load) {
                problem = type + " has no field \"" + name + "\"";
            } else if (!field->load(*target, value, context)) {
                problem = type + "." + name + ": " + context.error;
            }
            // The first bad field ends this event; fields loaded before it keep their new values.
            if (!problem.empty()) break;
        }
        // The count goes up only when there is a problem, once an event, and goes on past the
        // logging limit because CheckRun reports the total.
        if (!problem.empty() && ++_failedCalls <= kLoggedFailures) {
            Log::Error("input: " + Place(*event) + ": " + problem);
        }
    }
    // Events skipped for want of a target are dropped as well, not kept for a later frame.
    _sets.clear();
}

std::size_t InputScript::Pending() const {
    // `_events` holds the events due by frame first, then from `_firstTimed` on those due by time,
    // each part with its own cursor. With 10 events, `_firstTimed` 6 and cursors at 4 and 7, there
    // are 2 + 3 = 5 left.
    return (_firstTimed - _nextFramed) + (_events.size() - _nextTimed);
}

void InputScript::Feed(Engine& engine, std::int64_t frame, double time) {
    // Frames and game time only go forward, so each list is fed from where the last frame stopped.
    _due.clear();
    // Using <= also takes events of frames that were passed over. Each part has to be sorted by
    // its due point, as the loop stops at the first event not yet due.
    while (_nextFramed < _firstTimed && _events[_nextFramed].frame <= frame) {
        _due.push_back(&_events[_nextFramed++]);
    }
    // The small margin keeps rounding in the summed time from delaying an event by a frame: at
    // 0.4999999995 an event for 0.5 is delivered.
    while (_nextTimed < _events.size() && _events[_nextTimed].time <= time + 1e-6) {
        _due.push_back(&_events[_nextTimed++]);
    }
    // Within a frame the events go in the order the script gives them.
    const auto byIndex = [](const Event* a, const Event* b) { return a->index < b->index; };
    // Each part is usually in script order already, so the sort is needed mainly when events of
    // both kinds fall in one frame.
    if (!std::is_sorted(_due.begin(), _due.end(), byIndex)) std::sort(_due.begin(), _due.end(), byIndex);
    for (const Event* event : _due) Deliver(engine, *event);
}

// Translates one script event into an InputEvent and queues it. "Set" and "call" events return
// early, as they are not input.
void InputScript::Deliver(Engine& engine, const Event& event) {
    InputEvent input;
    input.position = Vec2{event.x, event.y};
    switch (event.kind) {
        case Event::Kind::PointerMove:
            input.kind = InputEvent::Kind::PointerMove;
            break;
        case Event::Kind::PointerDelta:
            input.kind = InputEvent::Kind::PointerDelta;
            break;
        case Event::Kind::GamepadAxis:
            input.kind = InputEvent::Kind::GamepadAxis;
            input.id = event.id;
            // An axis event carries its value in `x`, so the position filled in above is cleared
            // again.
            input.value = event.x;
            input.position = Vec2{0.0f};
            break;
        case Event::Kind::GamepadButton:
            input.kind = InputEvent::Kind::GamepadButton;
            input.id = event.id;
            input.down = event.down;
            input.position = Vec2{0.0f};
            break;
        case Event::Kind::Focus:
            input.kind = InputEvent::Kind::Focus;
            input.down = event.down;
            input.position = Vec2{0.0f};
            break;
        case Event::Kind::Set:
            // Held back until ApplySets runs. Only the address is kept, so `_events` must not be
            // resized in between.
            _sets.push_back(&event);
            return;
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
            // The operation is called at once, while the inputs around it are only queued.
            if (engine.CallOperation(_names[event.node], _names[event.name], problem)) return;
            if (++_failedCalls <= kLoggedFailures) Log::Error("input: " + Place(event) + ": " + problem);
            return;
        }
    }
    Input::Current().Queue(input);
}

// Names an event for messages by file, index in the script and due point, as in "run.json:/3
// (frame 12)".
std::string InputScript::Place(const Event& event) const {
    char when[48];
    if (event.timed) {
        std::snprintf(when, sizeof when, " (t %g)", static_cast<double>(event.time));
    } else {
        std::snprintf(when, sizeof when, " (frame %d)", event.frame);
    }
    return _fileName + ":/" + std::to_string(event.index) + when;
}

// Tells at the end of a run whether the script could be carried out. Events that never came due
// give only a warning; failures make the result false.
bool InputScript::CheckRun(std::string& error) const {
    if (const std::size_t pending = Pending(); pending > 0) {
        // Names the next event due by frame if one is left, even when one due by time is also
        // waiting.
        const Event& first = _nextFramed < _firstTimed ? _events[_nextFramed] : _events[_nextTimed];
        Log::Warning("input: the run ended before " + std::to_string(pending) +
                     " event(s) of the script were due, the first at " + Place(first));
    }
    // ApplySets and Deliver share this count, so a "set" with a bad field fails the run just as a
    // failed call does.
    if (_failedCalls == 0) return true;
    error =
        _fileName + ": " + std::to_string(_failedCalls) + " call(s) of the script found nothing to call" +
        (_failedCalls > kLoggedFailures ? " (the first " + std::to_string(kLoggedFailures) + " are logged)"
                                        : "");
    return false;
}

}  // namespace engine
