// SPDX-License-Identifier: MIT
#include "engine/core/Input.h"

#include <algorithm>

namespace engine {

// Replays the queued input events at the start of a frame and leaves a snapshot that the queries
// read until the next one. Pressed, released, cancelled and focus-change flags and the deltas last
// one frame, while held keys, buttons, axes, pointer position and focus carry over until an event
// changes them. BeginFrame should run once a frame, before anything reads input: a second call
// would wipe the one-frame flags.
Input& Input::Current() {
    static Input input;
    return input;
}

const Touch* Input::FindTouch(int id) const {
    for (const Touch& touch : _touches) {
        if (touch.id == id) return &touch;
    }
    return nullptr;
}

// Works in three steps: clear what lasted one frame, apply the queue in order, then keep the
// postponed touch ends as the new queue. An ended touch stays listed for the frame in which it
// ended, so callers can see its last phase.
void Input::BeginFrame() {
    // Touches that ended last frame are gone now; the rest start this frame as stationary.
    std::erase_if(_touches, [](const Touch& t) { return t.IsOver(); });
    for (Touch& touch : _touches) {
        touch.phase = TouchPhase::Stationary;
        touch.delta = Vec2{0.0f};
    }
    _pointerPressed = false;
    _pointerReleased = false;
    _pointerCancelled = false;
    _pointerDelta = Vec2{0.0f};
    _focusLost = false;
    _focusGained = false;
    _keysDown.clear();
    _keysUp.clear();

    // Touch ends put off to the next frame. By then the touch has been reset to Stationary, so the
    // end is applied and not put off again.
    std::vector<InputEvent> deferred;
    for (const InputEvent& event : _pending) {
        switch (event.kind) {
            case InputEvent::Kind::Touch: {
                auto it = std::find_if(_touches.begin(), _touches.end(),
                                       [&](const Touch& t) { return t.id == event.id; });
                if (event.touchPhase == TouchPhase::Began) {
                    // A Began for an id still in the list restarts that touch in place, which
                    // keeps ids unique for FindTouch.
                    if (it == _touches.end()) {
                        _touches.push_back(Touch{event.id, event.position, Vec2{0.0f}, TouchPhase::Began});
                    } else {
                        it->position = event.position;
                        it->phase = TouchPhase::Began;
                    }
                } else if (it != _touches.end() && it->phase == TouchPhase::Began &&
                           IsOver(event.touchPhase)) {
                    // A touch that begins and ends between two frames is still seen to begin: its end waits
                    // for the next frame.
                    deferred.push_back(event);
                } else if (it != _touches.end()) {
                    // Taken before the position is overwritten, and summed: moves from 10 to 14 to
                    // 17 within a frame give a delta of 7.
                    it->delta += event.position - it->position;
                    it->position = event.position;
                    // A touch that began this frame keeps Began even when it also moved.
                    if (it->phase != TouchPhase::Began || event.touchPhase != TouchPhase::Moved) {
                        it->phase = event.touchPhase;
                    }
                }
                break;
            }
            case InputEvent::Kind::PointerPress:
                _pointerPressed = true;
                _pointerHeld = true;
                _pointerPosition = event.position;
                break;
            case InputEvent::Kind::PointerRelease:
                // The press flag is left alone, so a click shorter than a frame shows both pressed
                // and released, with held false.
                _pointerReleased = true;
                _pointerHeld = false;
                _pointerPosition = event.position;
                break;
            case InputEvent::Kind::PointerCancel:
                // Takes back a press from the same frame, so that it does not act. No release is
                // flagged, and the position stays as it was.
                _pointerPressed = false;
                _pointerCancelled = true;
                _pointerHeld = false;
                break;
            case InputEvent::Kind::PointerMove:
                _pointerPosition = event.position;
                break;
            case InputEvent::Kind::PointerDelta:
                // For this kind, event.position carries a movement, not a place, and the movements
                // add up over the frame.
                _pointerDelta += event.position;
                break;
            case InputEvent::Kind::Key:
                if (event.down) {
                    // insert reports whether the key was new, so repeated down events for a held
                    // key do not count as fresh presses.
                    if (_keysHeld.insert(event.key).second) _keysDown.insert(event.key);
                } else if (_keysHeld.erase(event.key) > 0) {
                    // Reached only if the key was held; a stray release is ignored. Down and up
                    // within one frame fill both sets and leave the key not held.
                    _keysUp.insert(event.key);
                }
                break;
            case InputEvent::Kind::GamepadAxis:
                // The last value in the queue wins and stays until another event for the same
                // axis.
                _axes[event.id] = event.value;
                break;
            case InputEvent::Kind::GamepadButton:
                if (event.down) {
                    _buttons.insert(event.id);
                } else {
                    _buttons.erase(event.id);
                }
                break;
            case InputEvent::Kind::Focus:
                // Repeating the present state raises no flag, while losing and regaining focus
                // within one frame raises both.
                if (event.down != _hasFocus) (event.down ? _focusGained : _focusLost) = true;
                _hasFocus = event.down;
                break;
        }
    }
    // Put off ends now lead the queue, ahead of events added later, so they apply before a new
    // touch that reuses the id.
    _pending = std::move(deferred);
}

// Replaces the whole object, so queued events are dropped along with the held state.
void Input::Reset() {
    *this = Input{};
}

bool Input::GetKey(std::string_view name) const {
    return _keysHeld.contains(std::string(name));
}
bool Input::GetKeyDown(std::string_view name) const {
    return _keysDown.contains(std::string(name));
}
bool Input::GetKeyUp(std::string_view name) const {
    return _keysUp.contains(std::string(name));
}

float Input::GamepadAxis(int axis) const {
    const auto it = _axes.find(axis);
    // An axis that has sent nothing yet reads as centred.
    return it == _axes.end() ? 0.0f : it->second;
}

bool Input::GamepadButton(int button) const {
    return _buttons.contains(button);
}

}  // namespace engine
