// SPDX-License-Identifier: MIT
// Reading an input script: every event checked against what its kind allows, then sorted once for feeding.
#include "engine/runtime/InputScript.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <string_view>
#include <unordered_map>

#include "engine/core/Json.h"

namespace engine {
namespace {
using nlohmann::json;

// The keys each kind of event may hold besides "frame" or "t"; the kind's own key comes first.
struct KindKeys {
    // The key whose presence makes an event one of this kind; ReadEvent picks its branch by this
    // text.
    const char* kind;
    // The kind's other keys. Listing one only lets it past the check for unknown keys; whether it
    // has to be there is decided where ReadEvent reads it.
    std::vector<const char*> fields;
};
// A new kind needs an entry here, its name in kKindList and a branch in ReadEvent ahead of the
// last one, which takes whatever is left for a call.
const KindKeys kKinds[] = {
    {"touch", {"id", "x", "y"}}, {"pointer", {"x", "y"}},    {"key", {"down"}}, {"call", {"node"}},
    {"axis", {"id", "value"}},   {"button", {"id", "down"}}, {"focus", {}},     {"set", {"fields"}},
};
// Open to each kind; ReadEvent then insists on exactly one of the two.
const char* const kWhen[] = {"frame", "t"};
const char* const kKindList =
    "\"touch\", \"pointer\", \"key\", \"call\", \"axis\", \"button\", \"focus\" or \"set\"";

std::string Quoted(std::string_view name) {
    return "\"" + std::string(name) + "\"";
}

// "a", "b", "c"
std::string ListOf(const std::vector<std::string_view>& names) {
    std::string list;
    for (const std::string_view name : names) list += (list.empty() ? "" : ", ") + Quoted(name);
    return list;
}

// The keys an event may hold: those of its kind, or of every kind while the kind is not known (the last
// entry), each list made once.
std::vector<std::string_view> MakeAllowedKeys(const KindKeys* kind) {
    // The views point at string literals, so a list may outlive this call. For "touch" it comes
    // out as frame, t, touch, id, x, y.
    std::vector<std::string_view> keys(std::begin(kWhen), std::end(kWhen));
    for (const KindKeys& k : kKinds) {
        if (kind && kind != &k) continue;
        keys.emplace_back(k.kind);
        for (const char* field : k.fields) {
            // Kinds share fields such as "x", "id" and "down"; without this test the list for an
            // unknown kind would name them several times in its message.
            if (std::find(keys.begin(), keys.end(), field) == keys.end()) keys.emplace_back(field);
        }
    }
    return keys;
}
// The lists are built on the first call and shared by later ones, so checking an event's keys
// allocates nothing unless it fails.
const std::vector<std::string_view>& AllowedKeys(const KindKeys* kind) {
    static const std::vector<std::vector<std::string_view>> lists = [] {
        std::vector<std::vector<std::string_view>> made;
        for (const KindKeys& k : kKinds) made.push_back(MakeAllowedKeys(&k));
        made.push_back(MakeAllowedKeys(nullptr));
        return made;
    }();
    // The place in kKinds is the place in the lists: "touch" is 0, "set" is 7, and no kind takes
    // the extra list at 8. So `kind` must point into kKinds itself, never at a copy of an entry.
    return lists[kind ? static_cast<std::size_t>(kind - std::begin(kKinds)) : std::size(kKinds)];
}

// Limits as a person would write them in a message: 16384.0 dumps as "16384.0" and is cut to
// "16384", while 0.5 stays as it is.
std::string FormatNumber(double value) {
    std::string text = json(value).dump();
    if (text.size() > 2 && text.ends_with(".0")) text.resize(text.size() - 2);
    return text;
}

// Reads one event object into an event, or says what is wrong with it and where.
class EventReader {
public:
    // Keeps references only, so everything passed in must outlive the reader. The name table and
    // the values are shared by the events of one script, which is why their indices run on from
    // one event to the next.
    EventReader(const json& object, const std::string& fileName, std::size_t index,
                std::unordered_map<std::string, std::uint32_t>& nameIds, std::vector<std::string>& names,
                std::vector<json>& values)
        : _object(object),
          _fileName(fileName),
          _index(index),
          _nameIds(nameIds),
          _names(names),
          _values(values) {}

    // False, with `error` saying where and what was expected, when the object is no event the script allows.
    bool Read(InputScript::Event& event, std::string& error) {
        // On failure the event may be half filled, and a name or a value may already have been
        // added to the shared lists, so the caller has to drop the whole script.
        if (ReadEvent(event)) return true;
        error = _error;
        return false;
    }

private:
    // Returns false in every case, so that a check can end with "return Fail(...)". Key "x" of
    // event 3 gives the place "input.json:/3/x"; an empty key points at the event itself,
    // "input.json:/3".
    bool Fail(std::string_view key, const std::string& message) {
        // The key is cut before it goes into the place, so a huge key cannot make a huge message.
        const std::string place = key.empty() ? "" : (json::json_pointer() / QuoteText(key)).to_string();
        _error = _fileName + ":/" + std::to_string(_index) + place + ": " + message;
        return false;
    }
    std::string Found(const char* key) const {
        const auto it = _object.find(key);
        return it == _object.end() ? "nothing" : QuoteJson(*it);
    }
    bool Has(const char* key) const { return _object.contains(key); }

    // Reads a required whole number within low and high, both included. A number written with a
    // fraction, such as 1.0, is stored as a float and refused, even when its value is whole.
    bool Whole(const char* key, std::int64_t low, std::int64_t high, std::int64_t& out) {
        const auto it = _object.find(key);
        bool ok = false;
        if (it != _object.end() && it->is_number_unsigned()) {
            // Compared before the cast: 18446744073709551615 would become -1 as a signed number.
            // This needs `high` not to be negative, since it is cast to unsigned here.
            ok = it->get<std::uint64_t>() <= static_cast<std::uint64_t>(high);
            if (ok) out = static_cast<std::int64_t>(it->get<std::uint64_t>());
        } else if (it != _object.end() && it->is_number_integer()) {
            out = it->get<std::int64_t>();
            ok = true;
        }
        if (ok && out >= low && out <= high) return true;
        return Fail(key, "expected a whole number from " + std::to_string(low) + " to " +
                             std::to_string(high) + ", found " + Found(key));
    }
    // A number beyond a double's range reads as infinity, which no field allows.
    template <typename T>
    bool Number(const char* key, double low, double high, const char* unit, T& out) {
        const auto it = _object.find(key);
        if (it != _object.end() && it->is_number()) {
            const double value = it->get<double>();
            // Tested as a double, before any narrowing to float: 16384.0001 would round to 16384
            // as a float and slip under the limit.
            if (std::isfinite(value) && value >= low && value <= high) {
                out = static_cast<T>(value);
                return true;
            }
        }
        return Fail(key, std::string("expected a number from ") + FormatNumber(low) + " to " +
                             FormatNumber(high) + " (" + unit + "), found " + Found(key));
    }
    // Reads a required, non-empty string and gives back its index in the script's names instead of
    // the text, which keeps events small. With `path` set the text must also start with '/'.
    bool Name(const char* key, std::size_t maxChars, bool path, const char* what, std::uint32_t& out) {
        const auto it = _object.find(key);
        if (it != _object.end() && it->is_string()) {
            const std::string& text = it->get_ref<const std::string&>();
            if (!text.empty() && text.size() <= maxChars && (!path || text.front() == '/')) {
                // The index offered is the place the text would take at the end of the names, so
                // the table and the list must grow together. With "W" at 0 and "Left Shift" at 1,
                // a second "W" adds nothing and gets 0 again. Keys, operations, types and paths
                // share this one numbering.
                const auto [entry, added] =
                    _nameIds.try_emplace(text, static_cast<std::uint32_t>(_names.size()));
                if (added) _names.push_back(text);
                out = entry->second;
                return true;
            }
        }
        return Fail(key, std::string("expected ") + what + " of at most " + std::to_string(maxChars) +
                             " characters, found " + Found(key));
    }
    // Matches a string against a fixed table and hands out the value beside it. The names are
    // gathered along the way, so the list is complete by the time a failure needs it.
    template <class Value, std::size_t N>
    bool OneOf(const char* key, const std::pair<const char*, Value> (&choices)[N], Value& out) {
        const auto it = _object.find(key);
        std::vector<std::string_view> names;
        for (const auto& [name, value] : choices) {
            names.emplace_back(name);
            if (it != _object.end() && it->is_string() && it->get_ref<const std::string&>() == name) {
                out = value;
                return true;
            }
        }
        return Fail(key, "expected one of " + ListOf(names) + ", found " + Found(key));
    }

    bool ReadEvent(InputScript::Event& event);

    const json& _object;
    const std::string& _fileName;
    std::size_t _index;
    std::unordered_map<std::string, std::uint32_t>& _nameIds;
    std::vector<std::string>& _names;
    std::vector<json>& _values;
    std::string _error;
};

// Checks go from the whole to the parts: the object, its kind, its keys, its time, then the values
// of its kind. The first fault ends the reading, so a message names one problem even when an event
// has several.
bool EventReader::ReadEvent(InputScript::Event& event) {
    using Kind = InputScript::Event::Kind;
    if (!_object.is_object()) {
        return Fail(
            "", "expected an event object such as {\"frame\": 1, \"key\": \"W\", \"down\": true}, found " +
                    QuoteJson(_object));
    }
    // The kind first: a second kind key would otherwise drop one of the two without a word.
    const KindKeys* kind = nullptr;
    for (const KindKeys& k : kKinds) {
        if (!Has(k.kind)) continue;
        if (kind) {
            return Fail(k.kind, std::string("expected one event kind (") + kKindList + "), found both " +
                                    Quoted(kind->kind) + " and " + Quoted(k.kind));
        }
        kind = &k;
    }
    // With no kind found this is the list of every kind's keys. That lets a misspelt kind, as in
    // {"frame": 1, "tuch": "began"}, be reported at "/tuch" below rather than as a missing kind.
    const std::vector<std::string_view>& allowed = AllowedKeys(kind);
    for (const auto& [key, value] : _object.items()) {
        if (std::find(allowed.begin(), allowed.end(), key) == allowed.end()) {
            return Fail(key,
                        "expected one of " + ListOf(allowed) + ", found " + QuoteJson(json(QuoteText(key))));
        }
    }
    if (!kind) {
        return Fail("", std::string("expected one of ") + kKindList + ", found none");
    }

    if (Has("frame") && Has("t")) return Fail("t", "expected either \"frame\" or \"t\", found both");
    if (Has("frame")) {
        std::int64_t frame = 0;
        if (!Whole("frame", 1, InputScript::kMaxFrame, frame)) return false;
        // The cast loses nothing, since Whole has held the number to kMaxFrame, the largest 32-bit
        // signed value.
        event.frame = static_cast<std::int32_t>(frame);
    } else if (Has("t")) {
        if (!Number("t", 0.0, InputScript::kMaxSeconds, "seconds", event.time)) return false;
        // Framed events leave this false. The sort in Parse relies on it to keep the two groups
        // apart, and `frame` stays 0 in a timed event.
        event.timed = true;
    } else {
        return Fail("",
                    "expected \"frame\" (a whole number from 1) or \"t\" (seconds from 0), found neither");
    }

    const std::string_view name = kind->kind;
    if (name == "touch") {
        static const std::pair<const char*, TouchPhase> kPhases[] = {{"began", TouchPhase::Began},
                                                                     {"moved", TouchPhase::Moved},
                                                                     {"ended", TouchPhase::Ended},
                                                                     {"cancelled", TouchPhase::Cancelled}};
        // Whole writes 64 bits, so the id goes through a local and is narrowed once its range is
        // known.
        std::int64_t id = 0;
        event.kind = Kind::Touch;
        if (!OneOf("touch", kPhases, event.phase) || !Whole("id", 0, InputScript::kMaxFinger, id) ||
            !Number("x", 0.0, InputScript::kMaxPixels, "pixels", event.x) ||
            !Number("y", 0.0, InputScript::kMaxPixels, "pixels", event.y)) {
            return false;
        }
        event.id = static_cast<std::int32_t>(id);
        return true;
    }
    if (name == "pointer") {
        static const std::pair<const char*, Kind> kActions[] = {{"press", Kind::PointerPress},
                                                                {"release", Kind::PointerRelease},
                                                                {"cancel", Kind::PointerCancel},
                                                                {"move", Kind::PointerMove},
                                                                {"delta", Kind::PointerDelta}};
        // The word chosen here is the event's kind: unlike a touch, whose phase is a separate
        // field, each pointer action has a Kind of its own.
        if (!OneOf("pointer", kActions, event.kind)) return false;
        // The system taking the pointer back happens wherever it is: a cancel has no position.
        if (event.kind == Kind::PointerCancel) return true;
        // A motion goes either way.
        if (event.kind == Kind::PointerDelta) {
            return Number("x", -InputScript::kMaxPixels, InputScript::kMaxPixels, "pixels", event.x) &&
                   Number("y", -InputScript::kMaxPixels, InputScript::kMaxPixels, "pixels", event.y);
        }
        return Number("x", 0.0, InputScript::kMaxPixels, "pixels", event.x) &&
               Number("y", 0.0, InputScript::kMaxPixels, "pixels", event.y);
    }
    if (name == "key") {
        event.kind = Kind::Key;
        if (!Name("key", InputScript::kMaxNameChars, false, "a key name such as \"W\" or \"Left Shift\"",
                  event.name)) {
            return false;
        }
        const auto down = _object.find("down");
        // There is no default: a key event without "down" is refused rather than taken for a press
        // or a release.
        if (down == _object.end() || !down->is_boolean()) {
            return Fail("down", "expected true or false, found " + Found("down"));
        }
        event.down = down->get<bool>();
        return true;
    }
    if (name == "axis" || name == "button") {
        std::int64_t id = 0;
        const auto which = _object.find(name == "axis" ? "axis" : "button");
        if (!which->is_boolean() && !(which->is_number_integer() && which->get<std::int64_t>() == 0) &&
            !(which->is_string() && which->get_ref<const std::string&>() == "pad")) {
            return Fail(name, "expected \"pad\" (the one gamepad), found " +
                                  Found(name == "axis" ? "axis" : "button"));
        }
        if (!Whole("id", 0, 31, id)) return false;
        event.id = static_cast<std::int32_t>(id);
        if (name == "axis") {
            event.kind = Kind::GamepadAxis;
            return Number("value", -1.0, 1.0, "stick or trigger", event.x);
        }
        event.kind = Kind::GamepadButton;
        const auto down = _object.find("down");
        if (down == _object.end() || !down->is_boolean()) {
            return Fail("down", "expected true or false, found " + Found("down"));
        }
        event.down = down->get<bool>();
        return true;
    }
    if (name == "focus") {
        event.kind = Kind::Focus;
        // The iterator needs no test against end(): this key being present is what made the event
        // a focus event.
        const auto focus = _object.find("focus");
        if (!focus->is_boolean())
            return Fail("focus", "expected true (back) or false (lost), found " + Found("focus"));
        // `down` carries the focus state as well as a key's or a button's: true when the focus
        // came back, false when it was lost.
        event.down = focus->get<bool>();
        return true;
    }
    if (name == "set") {
        event.kind = Kind::Set;
        // The component type goes into the same names as keys and operations; whether such a type
        // exists is not checked here.
        if (!Name("set", InputScript::kMaxNameChars, false, "a component type such as \"TovrinInputs\"",
                  event.name)) {
            return false;
        }
        const auto fields = _object.find("fields");
        // An empty object is refused along with a missing one, since a "set" without fields would
        // change nothing.
        if (fields == _object.end() || !fields->is_object() || fields->empty()) {
            return Fail("fields", "expected an object of field values such as {\"move\": [0, 1]}, found " +
                                      Found("fields"));
        }
        // For this kind `node` is an index into the script's values, not its names. It must be
        // taken before the push below, while the size is still the place the new value will get.
        event.node = static_cast<std::uint32_t>(_values.size());
        _values.push_back(*fields);
        return true;
    }
    // With the other seven kinds handled above, what remains is a call. Both strings are required;
    // whether the node and the operation exist can only be known when the event is fed.
    event.kind = Kind::Call;
    return Name("call", InputScript::kMaxNameChars, false, "the name of an operation", event.name) &&
           Name("node", InputScript::kMaxPathChars, true, "a node path such as \"/UI/HideButton\"",
                event.node);
}
}  // namespace

// Finds out what is wrong with the file before opening it, so a folder or a missing file gets a
// message of its own, then hands the text to Parse with the path as the name used in messages.
std::optional<InputScript> InputScript::Load(const std::filesystem::path& file, std::string& error) {
    // Read straight into one string of the file's size: a large script is not copied on its way in.
    std::error_code code;
    // The overload with an error code does not throw on a missing or unreachable file. Links are
    // followed, so a link to a regular file is accepted.
    const std::filesystem::file_status status = std::filesystem::status(file, code);
    const char* problem = nullptr;
    std::uintmax_t size = 0;
    if (!std::filesystem::exists(status)) {
        problem = "no such file";
    } else if (!std::filesystem::is_regular_file(status)) {
        problem = "something that is not a file";
    } else if (size = std::filesystem::file_size(file, code); code) {
        problem = "a file that cannot be read";
    }
    std::ifstream in;
    // Binary, so that the bytes read match the size measured above; a text stream on Windows turns
    // line ends into single characters and would come up short.
    if (!problem) in.open(file, std::ios::binary);
    if (!problem && !in) problem = "a file that cannot be read";
    if (problem) {
        error = file.string() + ": expected an input script, found " + problem;
        return std::nullopt;
    }
    std::string text(static_cast<std::size_t>(size), '\0');
    // Asks for exactly the measured size. A file that has shrunk since then ends early, which
    // makes the stream fail, and the script is refused rather than parsed with zero bytes at its
    // end.
    if (!in.read(text.data(), static_cast<std::streamsize>(text.size()))) {
        error = file.string() + ": expected an input script, found a file that cannot be read";
        return std::nullopt;
    }
    return Parse(text, file.string(), error);
}

// Turns the text into sorted events, all or nothing: the first bad event ends the parse and no
// part of the script is returned. An empty array is a valid script with no events.
std::optional<InputScript> InputScript::Parse(const std::string& text, const std::string& fileName,
                                              std::string& error) {
    std::string parseError;
    std::optional<json> document = ParseJson(text, parseError);
    if (!document) {
        error = fileName + ":/: " + parseError;
        return std::nullopt;
    }
    if (!document->is_array()) {
        error = fileName + ": expected a JSON array of input events, found " + QuoteJson(*document);
        return std::nullopt;
    }
    // An event keeps its place in the script as a 32-bit number, which also settles ties in the
    // sort, so places must not wrap round.
    if (document->size() > std::numeric_limits<std::uint32_t>::max()) {
        error = fileName + ": expected at most " + std::to_string(std::numeric_limits<std::uint32_t>::max()) +
                " events, found " + std::to_string(document->size());
        return std::nullopt;
    }
    InputScript script;
    script._fileName = fileName;
    script._events.reserve(document->size());
    // Needed only while reading: events hold indices, and the script keeps just the names those
    // point to.
    std::unordered_map<std::string, std::uint32_t> nameIds;
    for (std::size_t i = 0; i < document->size(); ++i) {
        json& object = (*document)[i];
        Event event;
        event.index = static_cast<std::uint32_t>(i);
        // A fresh reader for each event, all of them adding to the same names and values.
        EventReader reader(object, fileName, i, nameIds, script._names, script._values);
        if (!reader.Read(event, error)) return std::nullopt;
        script._events.push_back(event);
        // Each object goes as soon as it is read, so its memory serves what comes next.
        object = nullptr;
    }
    // Frees the emptied array as well, before the sort; the field values a "set" needs were copied
    // into the script.
    document.reset();

    // Framed events first, then timed ones, each by when they are due. The index decides ties,
    // because std::sort does not keep the order of equal elements and one frame's events must stay
    // in script order. A script of t 2, frame 5, frame 1, t 0.5 becomes frame 1, frame 5, t 0.5, t
    // 2. Times compare cleanly because Number lets no infinity through.
    std::sort(script._events.begin(), script._events.end(), [](const Event& a, const Event& b) {
        if (a.timed != b.timed) return b.timed;
        if (a.timed && a.time != b.time) return a.time < b.time;
        if (!a.timed && a.frame != b.frame) return a.frame < b.frame;
        return a.index < b.index;
    });
    // The sort has put the timed events in one block at the end, so the first one found splits the
    // list: 2 in the example above. Without timed events this is the size of the list, and the
    // timed part is empty.
    script._firstTimed = static_cast<std::size_t>(
        std::find_if(script._events.begin(), script._events.end(), [](const Event& e) { return e.timed; }) -
        script._events.begin());
    // Two cursors run through the one list. The framed one starts at 0 by default; this one has to
    // be set, or it would begin among events that have no time.
    script._nextTimed = script._firstTimed;
    return script;
}

}  // namespace engine
