// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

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
class InputScript {
public:
    struct Event {
        std::optional<std::int64_t> frame;
        std::optional<double> time;
        std::optional<InputEvent> input;
        std::string callNode;
        std::string callOperation;
    };

    // Parses a script; on failure `error` says where ("input.json:/3/x: expected a number, found ...").
    static std::optional<InputScript> Load(const std::filesystem::path& file, std::string& error);
    static std::optional<InputScript> Parse(const std::string& text, const std::string& fileName,
                                            std::string& error);

    // Hooks the script into the engine's input step.
    void Attach(Engine& engine);
    const std::vector<Event>& Events() const { return _events; }

private:
    void Feed(Engine& engine, std::int64_t frame, double time);

    std::vector<Event> _events;
    std::vector<bool> _delivered;
};

}  // namespace engine
