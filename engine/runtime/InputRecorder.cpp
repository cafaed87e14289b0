// SPDX-License-Identifier: MIT
#include "engine/runtime/InputRecorder.h"

#include "engine/core/Time.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldTable.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {
// Turns queued input, called operations and direct writes to the record into JSON objects, one a
// line inside a single array. Open writes the opening bracket, Attach hooks the two observers and
// Finish closes the array, so they belong in that order. Everything passes through Write, which
// shares `_first` with Finish to place commas and line breaks. BeforeDirectWrites and
// AfterDirectWrites each take a snapshot through ReadRecord, and `_lastWritten` remembers between
// frames what the file last said of each field.
const char* PhaseName(TouchPhase phase) {
    switch (phase) {
        case TouchPhase::Began:
            return "began";
        case TouchPhase::Moved:
        case TouchPhase::Stationary:
            return "moved";
        case TouchPhase::Ended:
            return "ended";
        case TouchPhase::Cancelled:
            return "cancelled";
    }
    return "moved";
}
// Positions as they were queued; the script reads them back into the same floats.
nlohmann::json Pixels(float v) {
    // A float widens to a double without loss, so the number can be narrowed back to the same
    // float.
    return static_cast<double>(v);
}
}  // namespace

InputRecorder::InputRecorder(std::filesystem::path file, std::string recordType,
                             std::vector<std::string> recordFields)
    : _file(std::move(file)), _recordType(std::move(recordType)), _recordFields(std::move(recordFields)) {}

bool InputRecorder::Open(std::string& error) {
    _out.open(_file, std::ios::binary | std::ios::trunc);
    if (!_out) {
        error = _file.string() + ": cannot be written";
        return false;
    }
    _out << "[";
    return true;
}

void InputRecorder::Attach(Engine& engine) {
    // Both observers keep `this`, so the recorder must stay alive and in place for as long as they
    // can be called.
    Input::Current().SetObserver([this](const InputEvent& event) { OnEvent(event); });
    engine.SetCallObserver([this](std::string_view node, std::string_view operation) {
        Write({{"frame", Time::FrameCount() + 1}, {"call", operation}, {"node", node}});
    });
}

void InputRecorder::Write(const nlohmann::json& event) {
    // The separator goes before an event, not after it, so there is never a trailing comma, and a
    // run cut short after a whole event lacks only the closing bracket.
    _out << (_first ? "\n  " : ",\n  ") << event.dump();
    _first = false;
}

void InputRecorder::OnEvent(const InputEvent& event) {
    // Whatever is queued now is read by the coming frame.
    const std::int64_t frame = Time::FrameCount() + 1;
    nlohmann::json line = {{"frame", frame}};
    switch (event.kind) {
        case InputEvent::Kind::Touch:
            line["touch"] = PhaseName(event.touchPhase);
            line["id"] = event.id;
            line["x"] = Pixels(event.position.x);
            line["y"] = Pixels(event.position.y);
            break;
        case InputEvent::Kind::PointerPress:
        case InputEvent::Kind::PointerRelease:
        case InputEvent::Kind::PointerMove:
        case InputEvent::Kind::PointerDelta:
            line["pointer"] = event.kind == InputEvent::Kind::PointerPress     ? "press"
                              : event.kind == InputEvent::Kind::PointerRelease ? "release"
                              : event.kind == InputEvent::Kind::PointerMove    ? "move"
                                                                               : "delta";
            line["x"] = Pixels(event.position.x);
            line["y"] = Pixels(event.position.y);
            break;
        case InputEvent::Kind::PointerCancel:
            line["pointer"] = "cancel";
            break;
        case InputEvent::Kind::Key:
            line["key"] = event.key;
            line["down"] = event.down;
            break;
        case InputEvent::Kind::GamepadAxis:
            line["axis"] = "pad";
            line["id"] = event.id;
            line["value"] = static_cast<double>(event.value);
            break;
        case InputEvent::Kind::GamepadButton:
            line["button"] = "pad";
            line["id"] = event.id;
            line["down"] = event.down;
            break;
        case InputEvent::Kind::Focus:
            line["focus"] = event.down;
            break;
    }
    Write(line);
}

// Reads the first live component of the record's type, in AllNodes order, on a node that is active
// and not being destroyed. The result is an empty object when there is none.
nlohmann::json InputRecorder::ReadRecord(Scene& scene) const {
    // The record's values as they are, to the last bit: played back, they must give the same frame.
    const ExactFieldNumbers exact;
    nlohmann::json values = nlohmann::json::object();
    for (Node* node : scene.AllNodes()) {
        if (node->IsDestroying() || !node->IsActiveInHierarchy()) continue;
        for (const auto& c : node->Components()) {
            if (c->TypeName() != _recordType || !c->IsLive()) continue;
            const FieldTable& table = ComponentRegistry::FieldsOf(*c);
            for (const std::string& name : _recordFields) {
                // A name the table does not know, or a field without a save function, is left out
                // without an error.
                if (const Field* field = table.Find(name); field && field->save)
                    values[name] = field->save(*c);
            }
            return values;
        }
    }
    return values;
}

void InputRecorder::BeforeDirectWrites(Scene& scene) {
    _before = ReadRecord(scene);
}

// Compares the record with the snapshot of BeforeDirectWrites, which must have run earlier in the
// same frame, and with the values last put in the file.
void InputRecorder::AfterDirectWrites(Scene& scene) {
    const nlohmann::json after = ReadRecord(scene);
    if (after.empty()) {
        // No record in this scene: the next one starts from its own defaults.
        _lastWritten.clear();
        return;
    }
    nlohmann::json changed = nlohmann::json::object();
    for (const auto& [name, value] : after.items()) {
        const auto last = _lastWritten.find(name);
        // A direct write counts even if the file's last value is the same. If the file last said
        // 0.5, the relays then set 0.2 and the direct write restores 0.5, playback would be left
        // at 0.2 without a new line.
        const bool written = _before.contains(name) && _before[name] != value;
        if (written || last == _lastWritten.end() || last->second != value) {
            changed[name] = value;
            _lastWritten[name] = value;
        }
    }
    // Stamped with the current frame, without the +1 of queued events, since these values were
    // written within this frame.
    if (!changed.empty()) Write({{"frame", Time::FrameCount()}, {"set", _recordType}, {"fields", changed}});
}

bool InputRecorder::Finish(std::string& error) {
    // With no events the file is "[]"; otherwise the bracket gets a line of its own.
    _out << (_first ? "]\n" : "\n]\n");
    _out.flush();
    if (!_out) {
        error = _file.string() + ": the input record could not be written";
        return false;
    }
    return true;
}

}  // namespace engine
