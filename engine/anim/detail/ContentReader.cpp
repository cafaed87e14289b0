// SPDX-License-Identifier: MIT
#include "engine/anim/detail/ContentReader.h"

#include "engine/core/Json.h"
#include "engine/scene/FieldTable.h"

namespace engine::anim_detail {
namespace {

// Lets the scene's own rotation reader report into this file's error list.
class PointerContext final : public FieldContext {
public:
    // Both arguments are kept as references, so they must outlive the context. Callers therefore
    // store a joined pointer in a local first; passing Join(...) straight in would leave `_at`
    // dangling after the declaration.
    PointerContext(ContentReader& reader, const std::string& at) : _reader(reader), _at(at) {}
    // Paths are not resolved here, since content files are read without a scene tree.
    Node* FindNode(std::string_view /*path*/) override { return nullptr; }
    void Error(std::string message) override { _reader.Error(_at, message); }

private:
    ContentReader& _reader;
    const std::string& _at;
};
}  // namespace

bool ContentReader::Parse(const std::string& text, nlohmann::json& out) {
    std::string error;
    std::optional<nlohmann::json> parsed = ParseJson(text, error);
    if (!parsed) {
        Error("", error);
        return false;
    }
    // Moved out before the type is checked, so `out` is overwritten even when the text is valid
    // JSON but not an object. When parsing itself fails, `out` is untouched.
    out = std::move(*parsed);
    if (!out.is_object()) {
        Expected("", "an object", out);
        return false;
    }
    return true;
}

void ContentReader::Error(const std::string& pointer, const std::string& message) {
    // An empty pointer means the whole document and is shown as "/": file "run.json" with message
    // "bad" gives "run.json:/: bad".
    _errors.push_back(_file + ":" + (pointer.empty() ? "/" : QuotePointer(pointer)) + ": " + message);
}

void ContentReader::Expected(const std::string& pointer, std::string_view expected,
                             const nlohmann::json& found) {
    Error(pointer, "expected " + std::string(expected) + ", found " + FoundText(found));
}

std::string ContentReader::Errors() const {
    std::string text;
    for (const std::string& line : _errors) {
        if (!text.empty()) text += '\n';
        text += line;
    }
    return text;
}

std::string ContentReader::Join(const std::string& at, std::string_view key) {
    return at + "/" + PointerToken(key);
}

// Extends a pointer by a list position: "/layers" and 2 give "/layers/2". Digits need no
// PointerToken, unlike the keys above.
std::string ContentReader::Join(const std::string& at, std::size_t index) {
    return at + "/" + std::to_string(index);
}

bool ContentReader::Number(const nlohmann::json& object, const std::string& at, const char* key, float& out,
                           bool required) {
    const auto it = object.find(key);
    if (it == object.end()) {
        // Reported at the parent's pointer, because the missing key has no place of its own. An
        // absent optional key counts as success, so callers can't tell it from one that was read.
        if (required) Error(at, std::string("expected a number under \"") + key + "\", found none");
        return !required;
    }
    // The scene's own reader: a number beyond a float's range is an error, not an infinity.
    const std::string here = Join(at, key);
    PointerContext context(*this, here);
    return FieldTraits<float>::Load(*it, out, context);
}

bool ContentReader::Boolean(const nlohmann::json& object, const std::string& at, const char* key, bool& out) {
    const auto it = object.find(key);
    if (it == object.end()) return true;
    // Strict on type: 0, 1 or "true" is an error, and `out` keeps its value.
    if (!it->is_boolean()) {
        Expected(Join(at, key), "true or false", *it);
        return false;
    }
    out = it->get<bool>();
    return true;
}

bool ContentReader::Integer(const nlohmann::json& object, const std::string& at, const char* key, int& out) {
    const auto it = object.find(key);
    if (it == object.end()) return true;
    const std::string here = Join(at, key);
    PointerContext context(*this, here);
    // Range and type checks are left to the scene's reader, whose messages come back through the
    // context into this error list.
    return FieldTraits<int>::Load(*it, out, context);
}

bool ContentReader::Text(const nlohmann::json& object, const std::string& at, const char* key,
                         std::string& out, bool required) {
    const auto it = object.find(key);
    if (it == object.end()) {
        if (required) Error(at, std::string("expected a string under \"") + key + "\", found none");
        return !required;
    }
    if (!it->is_string()) {
        Expected(Join(at, key), "a string", *it);
        return false;
    }
    out = it->get<std::string>();
    return true;
}

bool ContentReader::Vector(const nlohmann::json& value, const std::string& at, Vec3& out) {
    PointerContext context(*this, at);
    return FieldTraits<Vec3>::Load(value, out, context);
}

bool ContentReader::Rotation(const nlohmann::json& value, const std::string& at, Quat& out) {
    PointerContext context(*this, at);
    if (!FieldTraits<Quat>::Load(value, out, context)) return false;
    // Hand-written quaternions are rarely of unit length, and a rotation needs one. This comes
    // after the failure return, so a rejected value is not normalized.
    out = glm::normalize(out);
    return true;
}

const nlohmann::json* ContentReader::Array(const nlohmann::json& object, const std::string& at,
                                           const char* key, bool required) {
    const auto it = object.find(key);
    if (it == object.end()) {
        if (required) Error(at, std::string("expected a list under \"") + key + "\", found none");
        return nullptr;
    }
    if (!it->is_array()) {
        Expected(Join(at, key), "a list", *it);
        return nullptr;
    }
    // Points into `object`, so it is valid only while that JSON lives and is not changed. A null
    // result covers both an absent and a wrong entry; Ok() shows whether an error was recorded.
    return &*it;
}

void ContentReader::KnownKeys(const nlohmann::json& object, const std::string& at,
                              std::initializer_list<const char*> known) {
    for (auto it = object.begin(); it != object.end(); ++it) {
        bool found = false;
        // Compares the text of the keys, since `it.key()` is a std::string.
        for (const char* key : known) found = found || it.key() == key;
        if (!found) {
            std::string list;
            for (const char* key : known) list += std::string(list.empty() ? "" : ", ") + "\"" + key + "\"";
            // Recorded as a full error, so Ok() turns false, and the scan goes on to report each
            // further unknown key. With known keys "name" and "loop", the list reads "name",
            // "loop".
            Error(Join(at, it.key()), "unknown key; expected one of " + list);
        }
    }
}

}  // namespace engine::anim_detail
