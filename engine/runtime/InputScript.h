// SPDX-License-Identifier: MIT
#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Input.h"

namespace engine {

class Engine;

// A recorded stream of player input for headless runs and end-to-end checks (--input FILE): a JSON array of
// events, each with "frame": N (the frame it is seen in; the first frame is 1) or "t": seconds (the first
// frame whose game time reaches t), and one of
//   "touch": "began" | "moved" | "ended" | "cancelled", with "id", "x", "y"   (pixels, origin bottom-left)
//   "pointer": "press" | "release", with "x", "y"
//   "key": NAME, with "down": true | false   (SDL key names: "W", "Left Shift", "Space")
//   "call": OPERATION, with "node": PATH     (a named bound operation, as a button press)
//   "pointer": "move" with "x", "y"; "pointer": "delta" with "x", "y" (the mouse's motion, y up)
//   "axis": "pad", with "id" and "value" (-1..1); "button": "pad", with "id" and "down"   (the gamepad)
//   "focus": true | false                     (the window got the player's attention back, or lost it)
//   "set": TYPE, with "fields": {NAME: VALUE} (the player's input record as the controls left it this frame:
//                                              the first live component of TYPE takes the values, after the
//                                              controls have run and before anything reads them)
// Every value is checked against what its field allows when the script is read, and an event holds only the
// keys of its kind: a broken script never reaches the game. Events of one frame are fed in the script's
// order; the script is sorted once, so feeding a frame costs only the events due in it.
class InputScript {
public:
    static constexpr std::int64_t kMaxFrame = 2147483647;  // the last frame an event may name
    static constexpr double kMaxSeconds = 1000000.0;       // the latest "t", seconds of game time
    static constexpr double kMaxPixels = 16384.0;          // "x" and "y" run from 0 to the widest screen
    static constexpr int kMaxFinger = 2147483647;          // "id" runs from 0 (games keep -1 for no finger)
    static constexpr std::size_t kMaxNameChars = 256;      // a key name or an operation
    static constexpr std::size_t kMaxPathChars = 1024;     // a node path
    static constexpr std::size_t kLoggedFailures = 10;     // failed calls logged one by one; the rest counted

    // One event as read, kept small: a script may hold hundreds of thousands of them.
    struct Event {
        enum class Kind : std::uint8_t {
            Touch,
            PointerPress,
            PointerRelease,
            PointerCancel,
            PointerMove,
            PointerDelta,
            Key,
            Call,
            GamepadAxis,
            GamepadButton,
            Focus,
            Set
        };
        Kind kind = Kind::Touch;
        TouchPhase phase = TouchPhase::Began;  // Touch
        bool down = false;                     // Key: pressed (true) or released
        bool timed = false;                    // due by `time`, not by `frame`
        std::int32_t frame = 0;                // the frame it is part of, unless timed
        double time = 0.0;                     // timed: seconds of game time
        std::int32_t id = 0;                   // Touch: the finger
        float x = 0.0f;                        // Touch, pointer: pixels, origin bottom-left; axis: value
        float y = 0.0f;
        std::uint32_t name = 0;   // Key: the key name; Call: the operation (an index into the script's names)
        std::uint32_t node = 0;   // Call: the node's path (an index into the script's names); Set: the values
        std::uint32_t index = 0;  // its place in the script
    };

    // Parses a script; on failure `error` says where ("input.json:/3/x: expected a number ..., found ...";
    // a syntax error gives the line and column).
    static std::optional<InputScript> Load(const std::filesystem::path& file, std::string& error);
    static std::optional<InputScript> Parse(const std::string& text, const std::string& fileName,
                                            std::string& error);

    // Hooks the script into the engine's input step.
    void Attach(Engine& engine);

    std::size_t Size() const { return _events.size(); }
    // Events not fed yet: the run has not reached their frame or time.
    std::size_t Pending() const;
    // Calls of the script that found no node or no operation when their frame came. Each is logged with its
    // place as it happens (the first few; the rest are counted).
    std::size_t FailedCalls() const { return _failedCalls; }

    // At the end of a run: false, with `error` saying so, when any call of the script failed. Events the run
    // ended before are named in a warning only, since a run may stop early on purpose.
    bool CheckRun(std::string& error) const;

private:
    void Feed(Engine& engine, std::int64_t frame, double time);
    void Deliver(Engine& engine, const Event& event);
    // The record's values of this frame, once the controls have run.
    void ApplySets(Engine& engine);
    std::string Place(const Event& event) const;

    std::string _fileName;
    // Events due by frame, sorted by frame, then those due by time, sorted by time; each kind in script order
    // where they tie.
    std::vector<Event> _events;
    std::size_t _firstTimed = 0;          // where the timed events start in _events
    std::size_t _nextFramed = 0;          // the next event due by frame not fed yet
    std::size_t _nextTimed = 0;           // the next event due by time not fed yet
    std::vector<std::string> _names;      // key names, operations and node paths, each once
    std::vector<const Event*> _due;       // this frame's events, kept between frames to spare allocations
    std::vector<const Event*> _sets;      // this frame's "set" events, applied after the controls
    std::vector<nlohmann::json> _values;  // the values of the "set" events
    std::size_t _failedCalls = 0;
};

}  // namespace engine
