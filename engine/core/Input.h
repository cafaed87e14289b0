// SPDX-License-Identifier: MIT
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

// Whether the finger is gone: lifted (Ended) or taken by the system (Cancelled: focus lost, the pointer
// locked mid-drag, a call coming in). Every hold on a touch lets go alike for both; only a lifted finger may
// act.
constexpr bool IsOver(TouchPhase phase) {
    return phase == TouchPhase::Ended || phase == TouchPhase::Cancelled;
}

struct Touch {
    int id = 0;                            // stable while the finger is down
    Vec2 position{0.0f};                   // pixels, origin bottom-left
    Vec2 delta{0.0f};                      // pixels moved since the previous frame
    TouchPhase phase = TouchPhase::Began;  // this frame's phase

    bool IsOver() const { return engine::IsOver(phase); }
};

// Raw events as the platform (or an input script) delivers them between two frames.
struct InputEvent {
    enum class Kind {
        Touch,
        PointerPress,
        PointerRelease,
        PointerCancel,  // the system took the held pointer: it lets go, and the press is no tap
        PointerMove,
        PointerDelta,
        Key,
        GamepadAxis,
        GamepadButton,
        Focus  // the window gained (down) or lost the player's attention: focus, or the app in front
    };
    Kind kind = Kind::Touch;
    TouchPhase touchPhase = TouchPhase::Began;  // Touch: Began, Moved, Ended or Cancelled
    int id = 0;                                 // Touch: finger id; Gamepad: axis or button index
    Vec2 position{0.0f};                        // pixels, origin bottom-left; PointerDelta: the motion, y up
    std::string key;                            // Key: the SDL key name ("W", "Left Shift", "Space")
    bool down = false;                          // Key, GamepadButton; Focus: true when it came back
    float value = 0.0f;                         // GamepadAxis: -1..1 (sticks: +y is up)
};

// Gamepad axis and button numbers, as SDL's game controller layout numbers them.
namespace gamepad {
inline constexpr int kLeftX = 0;
inline constexpr int kLeftY = 1;  // up is positive
inline constexpr int kRightX = 2;
inline constexpr int kRightY = 3;  // up is positive
inline constexpr int kTriggerLeft = 4;
inline constexpr int kTriggerRight = 5;
inline constexpr int kA = 0;
inline constexpr int kB = 1;
inline constexpr int kX = 2;
inline constexpr int kY = 3;
inline constexpr int kBack = 4;
inline constexpr int kStart = 6;
inline constexpr int kLeftStick = 7;
inline constexpr int kRightStick = 8;
inline constexpr int kLeftShoulder = 9;
inline constexpr int kRightShoulder = 10;
}  // namespace gamepad

// This frame's input state, built once at the start of the frame (its Input step) from the events queued
// since the previous one. Everyone reads the same state for the whole frame. Headless runs and tests queue
// the same events the platform would.
class Input {
public:
    static Input& Current();

    void Queue(const InputEvent& event) {
        if (_observer) _observer(event);
        _pending.push_back(event);
    }
    // Sees every event as it is queued, before any frame reads it (the input recorder).
    void SetObserver(std::function<void(const InputEvent&)> observer) { _observer = std::move(observer); }
    // Turns the queued events into this frame's state. Touches without an event are Stationary; a touch that
    // ended or was cancelled is reported once with that phase and is gone the frame after.
    void BeginFrame();
    // Drops all state (a new application or a test).
    void Reset();

    const std::vector<Touch>& Touches() const { return _touches; }
    int TouchCount() const { return static_cast<int>(_touches.size()); }
    const Touch* FindTouch(int id) const;

    // The primary pointer: the mouse on desktop, the first finger on a touch screen.
    bool PointerPressedThisFrame() const { return _pointerPressed; }
    bool PointerReleasedThisFrame() const { return _pointerReleased; }
    // The system took the held pointer this frame (focus lost, pointer locked): it is no longer held, and
    // what its press began must not act. A press of this frame that came before the cancel is dropped.
    bool PointerCancelledThisFrame() const { return _pointerCancelled; }
    bool PointerHeld() const { return _pointerHeld; }
    Vec2 PointerPosition() const { return _pointerPosition; }
    // How far the mouse moved this frame, pixels, y up (also while the pointer is locked).
    Vec2 PointerDelta() const { return _pointerDelta; }
    // Pointer lock (mouse look): the game asks, the platform hides the cursor and reports motion only.
    void SetPointerLock(bool locked) { _pointerLock = locked; }
    bool IsPointerLocked() const { return _pointerLock; }

    bool GetKey(std::string_view name) const;      // held
    bool GetKeyDown(std::string_view name) const;  // pressed this frame
    bool GetKeyUp(std::string_view name) const;    // released this frame
    const std::unordered_set<std::string>& KeysDownThisFrame() const { return _keysDown; }

    // The game lost the player's attention this frame (the window lost focus, the phone sent the app to the
    // background) or got it back; HasFocus says which holds now (true at start).
    bool FocusLostThisFrame() const { return _focusLost; }
    bool FocusGainedThisFrame() const { return _focusGained; }
    bool HasFocus() const { return _hasFocus; }

    float GamepadAxis(int axis) const;
    bool GamepadButton(int button) const;

    // Screen size in pixels, set by the platform or --size.
    Vec2 ScreenSize() const { return _screenSize; }
    void SetScreenSize(Vec2 size) { _screenSize = size; }
    // Pixels per inch of the screen, set by the platform; 0 when it does not know.
    float ScreenDpi() const { return _screenDpi; }
    void SetScreenDpi(float dpi) { _screenDpi = dpi > 0.0f ? dpi : 0.0f; }

private:
    std::vector<InputEvent> _pending;
    std::function<void(const InputEvent&)> _observer;
    std::vector<Touch> _touches;
    bool _pointerPressed = false;
    bool _pointerReleased = false;
    bool _pointerCancelled = false;
    bool _pointerHeld = false;
    Vec2 _pointerPosition{0.0f};
    Vec2 _pointerDelta{0.0f};
    bool _pointerLock = false;
    bool _focusLost = false;
    bool _focusGained = false;
    bool _hasFocus = true;
    std::unordered_set<std::string> _keysHeld;
    std::unordered_set<std::string> _keysDown;
    std::unordered_set<std::string> _keysUp;
    std::unordered_map<int, float> _axes;
    std::unordered_set<int> _buttons;
    Vec2 _screenSize{1280.0f, 720.0f};
    float _screenDpi = 0.0f;
};

}  // namespace engine
