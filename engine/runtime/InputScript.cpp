// SPDX-License-Identifier: MIT
#include "engine/runtime/InputScript.h"

#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Json.h"
#include "engine/runtime/Engine.h"

namespace engine {
namespace {
using nlohmann::json;

bool Number(const json& event, const char* key, float& out, std::string& problem) {
    if (!event.contains(key) || !event[key].is_number()) {
        problem = std::string("/") + key + ": expected a number, found " +
                  (event.contains(key) ? event[key].dump() : "nothing");
        return false;
    }
    out = event[key].get<float>();
    return true;
}
}  // namespace

std::optional<InputScript> InputScript::Load(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file.string() + ": cannot be read";
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), file.string(), error);
}

std::optional<InputScript> InputScript::Parse(const std::string& text, const std::string& fileName,
                                              std::string& error) {
    std::string parseError;
    const std::optional<json> parsed = ParseJson(text, parseError);
    if (!parsed) {
        error = fileName + ":/: " + parseError;
        return std::nullopt;
    }
    const json& document = *parsed;
    if (!document.is_array()) {
        error = fileName + ": expected a JSON array of input events";
        return std::nullopt;
    }
    InputScript script;
    for (std::size_t i = 0; i < document.size(); ++i) {
        const json& e = document[i];
        const std::string at = fileName + ":/" + std::to_string(i);
        if (!e.is_object()) {
            error = at + ": expected an event object, found " + e.dump();
            return std::nullopt;
        }
        Event event;
        if (e.contains("frame") && e["frame"].is_number_integer() && e["frame"].get<std::int64_t>() >= 1) {
            event.frame = e["frame"].get<std::int64_t>();
        } else if (e.contains("t") && e["t"].is_number() && e["t"].get<double>() >= 0.0) {
            event.time = e["t"].get<float>();
        } else {
            error = at + ": expected \"frame\" (a whole number from 1) or \"t\" (seconds)";
            return std::nullopt;
        }
        std::string problem;
        InputEvent input;
        if (e.contains("touch")) {
            static const std::pair<const char*, TouchPhase> kPhases[] = {
                {"began", TouchPhase::Began}, {"moved", TouchPhase::Moved},
                {"ended", TouchPhase::Ended}, {"cancelled", TouchPhase::Cancelled}};
            const std::string phase = e["touch"].is_string() ? e["touch"].get<std::string>() : "";
            bool known = false;
            for (const auto& [name, value] : kPhases) {
                if (phase == name) {
                    input.touchPhase = value;
                    known = true;
                }
            }
            if (!known) {
                error = at + "/touch: expected \"began\", \"moved\", \"ended\" or \"cancelled\", found " +
                        e["touch"].dump();
                return std::nullopt;
            }
            if (!e.contains("id") || !e["id"].is_number_integer()) {
                error = at + "/id: expected a whole number";
                return std::nullopt;
            }
            input.kind = InputEvent::Kind::Touch;
            input.id = e["id"].get<int>();
            if (!Number(e, "x", input.position.x, problem) || !Number(e, "y", input.position.y, problem)) {
                error = at + problem;
                return std::nullopt;
            }
            event.input = input;
        } else if (e.contains("pointer")) {
            const std::string what = e["pointer"].is_string() ? e["pointer"].get<std::string>() : "";
            if (what != "press" && what != "release") {
                error = at + "/pointer: expected \"press\" or \"release\", found " + e["pointer"].dump();
                return std::nullopt;
            }
            input.kind = what == "press" ? InputEvent::Kind::PointerPress : InputEvent::Kind::PointerRelease;
            if (!Number(e, "x", input.position.x, problem) || !Number(e, "y", input.position.y, problem)) {
                error = at + problem;
                return std::nullopt;
            }
            event.input = input;
        } else if (e.contains("key")) {
            if (!e["key"].is_string() || e["key"].get<std::string>().empty()) {
                error = at + "/key: expected a key name such as \"W\" or \"Left Shift\", found " + e["key"].dump();
                return std::nullopt;
            }
            if (!e.contains("down") || !e["down"].is_boolean()) {
                error = at + "/down: expected true or false";
                return std::nullopt;
            }
            input.kind = InputEvent::Kind::Key;
            input.key = e["key"].get<std::string>();
            input.down = e["down"].get<bool>();
            event.input = input;
        } else if (e.contains("call")) {
            if (!e["call"].is_string() || !e.contains("node") || !e["node"].is_string()) {
                error = at + ": expected \"call\": OPERATION with \"node\": PATH";
                return std::nullopt;
            }
            event.callOperation = e["call"].get<std::string>();
            event.callNode = e["node"].get<std::string>();
        } else {
            error = at + ": expected one of \"touch\", \"pointer\", \"key\" or \"call\"";
            return std::nullopt;
        }
        script._events.push_back(std::move(event));
    }
    script._delivered.assign(script._events.size(), false);
    return script;
}

void InputScript::Attach(Engine& engine) {
    engine.SetInputFeeder([this, &engine](std::int64_t frame, float time) { Feed(engine, frame, time); });
}

void InputScript::Feed(Engine& engine, std::int64_t frame, float time) {
    for (std::size_t i = 0; i < _events.size(); ++i) {
        if (_delivered[i]) continue;
        const Event& event = _events[i];
        const bool due = event.frame ? *event.frame <= frame : *event.time <= time + 1e-6f;
        if (!due) continue;
        _delivered[i] = true;
        if (event.input) {
            Input::Current().Queue(*event.input);
        } else {
            engine.CallOperation(event.callNode, event.callOperation);
        }
    }
}

}  // namespace engine
