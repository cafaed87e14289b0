// SPDX-License-Identifier: MIT
#include "engine/scene/FieldTable.h"

#include "engine/core/Json.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <mutex>
#include <set>

namespace engine {

// Carries component fields between C++ values and JSON. Each Save turns a value into JSON; each
// Load checks the JSON first and writes its target only once the value is accepted, otherwise
// reporting through the FieldContext and returning false. The functions stored in a field table
// call these conversions, while FieldTable finds fields by name, runs operations and merges in a
// base table. Two pieces of state are shared by all callers: the count of open ExactFieldNumbers
// scopes, which Round consults, and the set of interned field names.
const char* FieldKindName(FieldKind kind) {
    switch (kind) {
        case FieldKind::Bool:
            return "bool";
        case FieldKind::Int:
            return "int";
        case FieldKind::Float:
            return "float";
        case FieldKind::String:
            return "string";
        case FieldKind::Enum:
            return "enum";
        case FieldKind::Vec2:
            return "vec2";
        case FieldKind::Vec3:
            return "vec3";
        case FieldKind::Rotation:
            return "rotation";
        case FieldKind::Color:
            return "colour";
        case FieldKind::NodeRef:
            return "node reference";
        case FieldKind::ComponentRef:
            return "component reference";
        case FieldKind::Asset:
            return "asset";
        case FieldKind::Binding:
            return "binding";
        case FieldKind::List:
            return "list";
    }
    return "?";
}

const Field* FieldTable::Find(std::string_view name) const {
    for (const Field& field : _fields) {
        if (field.name == name) return &field;
    }
    return nullptr;
}

// The stored function casts the component to the class the table was built for without checking,
// so the caller must pass a component of that class.
bool FieldTable::Call(Component& component, std::string_view name) const {
    const auto it = _operations.find(name);
    if (it == _operations.end()) return false;
    it->second(component);
    return true;
}

// Fields go at the end, so base fields come first only if this runs before the table adds its own.
// emplace keeps an operation already present under the same name, whereas Builder::Operation
// overwrites, so a derived class can replace an inherited operation by registering it after
// Inherit.
void FieldTable::Append(const FieldTable& base) {
    _fields.insert(_fields.end(), base._fields.begin(), base._fields.end());
    for (const auto& [name, op] : base._operations) _operations.emplace(name, op);
}

// A std::set does not move its elements when it grows and nothing is erased here, so the returned
// pointer stays valid, and equal names share one pointer.
const char* InternFieldName(const std::string& name) {
    static std::set<std::string, std::less<>> names;
    return names.insert(name).first->c_str();
}

std::string FoundText(const nlohmann::json& value) {
    return QuoteJson(value, 60);
}

namespace {
std::string Found(const nlohmann::json& j) {
    return FoundText(j);
}
// Returns false in every case, so that a reader can report and refuse in a single return
// statement.
bool Fail(FieldContext& context, const std::string& expected, const nlohmann::json& j) {
    context.Error("expected " + expected + ", found " + Found(j));
    return false;
}
// A wrong element count is refused before anything is written, but a bad element leaves the
// earlier ones in out. Callers therefore read into a local array and copy it only on success.
bool ReadFloats(const nlohmann::json& j, float* out, std::size_t count) {
    if (!j.is_array() || j.size() != count) return false;
    for (std::size_t i = 0; i < count; ++i) {
        if (!j[i].is_number()) return false;
        const double value = j[i].get<double>();
        // Must come before the cast: converting a double beyond the range of float is undefined
        // behaviour.
        if (!std::isfinite(value) || std::fabs(value) > FLT_MAX) return false;
        out[i] = static_cast<float>(value);
    }
    return true;
}
// A count rather than a flag, so that closing an inner scope leaves an outer one in force.
int g_exactNumbers = 0;  // scopes of ExactFieldNumbers open now
// Numbers dumped with a few digits so that dumps stay readable and stable; every bit of them where a scope
// of ExactFieldNumbers asks (the state hash, the input recorder).
nlohmann::json Round(double v) {
    // JSON has no NaN or infinity, so these become null, even in an exact scope.
    if (!std::isfinite(v)) return nullptr;
    if (g_exactNumbers > 0) return v;
    // Keeps five decimals: 0.1234567 becomes 12345.67, rounds to 12346 and is saved as 0.12346.
    return std::round(v * 1e5) / 1e5;
}
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

ExactFieldNumbers::ExactFieldNumbers() {
    ++g_exactNumbers;
}
ExactFieldNumbers::~ExactFieldNumbers() {
    --g_exactNumbers;
}

bool FieldTraits<bool>::Load(const nlohmann::json& j, bool& v, FieldContext& c) {
    if (!j.is_boolean()) return Fail(c, Expected(), j);
    v = j.get<bool>();
    return true;
}

bool FieldTraits<int>::Load(const nlohmann::json& j, int& v, FieldContext& c) {
    if (!j.is_number_integer()) return Fail(c, Expected(), j);
    // Large unsigned values are caught before the signed read below, which would wrap them:
    // 18446744073709551615 would turn into -1 and pass the range check.
    if (j.is_number_unsigned() && j.get<unsigned long long>() > INT32_MAX) {
        return Fail(c, "a whole number that fits 32 bits", j);
    }
    const auto value = j.get<long long>();
    if (value < INT32_MIN || value > INT32_MAX) return Fail(c, "a whole number that fits 32 bits", j);
    v = static_cast<int>(value);
    return true;
}

nlohmann::json FieldTraits<float>::Save(float v) {
    return Round(v);
}

bool FieldTraits<float>::Load(const nlohmann::json& j, float& v, FieldContext& c) {
    // The type test has to come first, since get<double>() throws on a value that is not a number.
    if (!j.is_number() || !std::isfinite(j.get<double>())) return Fail(c, Expected(), j);
    // 1e39 is a finite double but exceeds the largest float, about 3.4e38, so it gets an error of
    // its own.
    if (std::fabs(j.get<double>()) > FLT_MAX) return Fail(c, "a number within the range of a float", j);
    v = static_cast<float>(j.get<double>());
    return true;
}

nlohmann::json FieldTraits<double>::Save(double v) {
    return Round(v);
}

bool FieldTraits<double>::Load(const nlohmann::json& j, double& v, FieldContext& c) {
    if (!j.is_number() || !std::isfinite(j.get<double>())) return Fail(c, Expected(), j);
    v = j.get<double>();
    return true;
}

bool FieldTraits<std::string>::Load(const nlohmann::json& j, std::string& v, FieldContext& c) {
    if (!j.is_string()) return Fail(c, Expected(), j);
    v = j.get<std::string>();
    return true;
}

nlohmann::json FieldTraits<Vec2>::Save(Vec2 v) {
    return {Round(v.x), Round(v.y)};
}
bool FieldTraits<Vec2>::Load(const nlohmann::json& j, Vec2& v, FieldContext& c) {
    float f[2];
    if (!ReadFloats(j, f, 2)) return Fail(c, Expected(), j);
    v = {f[0], f[1]};
    return true;
}

nlohmann::json FieldTraits<Vec3>::Save(Vec3 v) {
    return {Round(v.x), Round(v.y), Round(v.z)};
}
bool FieldTraits<Vec3>::Load(const nlohmann::json& j, Vec3& v, FieldContext& c) {
    float f[3];
    if (!ReadFloats(j, f, 3)) return Fail(c, Expected(), j);
    v = {f[0], f[1], f[2]};
    return true;
}

nlohmann::json FieldTraits<Quat>::Save(Quat v) {
    return {Round(v.x), Round(v.y), Round(v.z), Round(v.w)};
}
bool FieldTraits<Quat>::Load(const nlohmann::json& j, Quat& v, FieldContext& c) {
    float f[4];
    // The element count picks the meaning: three numbers are Euler degrees, four are a quaternion.
    if (ReadFloats(j, f, 3)) {
        v = EulerDegrees(f[0], f[1], f[2]);
        return true;
    }
    if (ReadFloats(j, f, 4)) {
        // Quat takes w first while content puts it last: [0, 0, 0, 1] becomes Quat{1, 0, 0, 0},
        // the identity.
        const Quat q{f[3], f[0], f[1], f[2]};
        // A quaternion this short has no usable direction to normalize. Any other length is
        // accepted and scaled to 1.
        if (glm::length(q) < 1e-6f) return Fail(c, "a quaternion of non-zero length", j);
        v = glm::normalize(q);
        return true;
    }
    if (j.is_object() && j.size() == 4 && j.contains("x") && j.contains("y") && j.contains("z") &&
        j.contains("w")) {
        // Puts the object's members into list order so that the four-number branch does the
        // checking. An error then quotes this list, not the object.
        const nlohmann::json list = {j["x"], j["y"], j["z"], j["w"]};
        return Load(list, v, c);
    }
    return Fail(c, Expected(), j);
}

nlohmann::json FieldTraits<Color>::Save(Color v) {
    // Clamping first keeps each channel within two hex digits; 0.5 gives 127.5, which rounds to
    // 128 and prints as 80.
    auto byte = [](float x) { return static_cast<int>(std::lround(std::clamp(x, 0.0f, 1.0f) * 255.0f)); };
    // Holds '#', eight hex digits and the terminating zero, exactly ten characters.
    char text[10];
    std::snprintf(text, sizeof text, "#%02x%02x%02x%02x", byte(v.r), byte(v.g), byte(v.b), byte(v.a));
    return text;
}
bool FieldTraits<Color>::Load(const nlohmann::json& j, Color& v, FieldContext& c) {
    if (j.is_string()) {
        const std::string text = j.get<std::string>();
        if ((text.size() == 7 || text.size() == 9) && text[0] == '#') {
            // Alpha starts at 1, so the seven-character form without alpha reads as opaque.
            float channels[4] = {0.0f, 0.0f, 0.0f, 1.0f};
            bool ok = true;
            // Both accepted lengths are odd, so text[i + 1] stays inside the string. "#ff8000"
            // gives 255/255 = 1, 128/255 = about 0.502, 0 and the preset alpha of 1.
            for (std::size_t i = 1, k = 0; i < text.size(); i += 2, ++k) {
                const int hi = HexDigit(text[i]);
                const int lo = HexDigit(text[i + 1]);
                // The loop carries on after a bad digit; the meaningless channel it computes is
                // dropped because ok guards the assignment.
                if (hi < 0 || lo < 0) ok = false;
                channels[k] = static_cast<float>(hi * 16 + lo) / 255.0f;
            }
            if (ok) {
                v = {channels[0], channels[1], channels[2], channels[3]};
                return true;
            }
        }
        return Fail(c, Expected(), j);
    }
    float f[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    // With three numbers f[3] keeps its preset 1. With four, the first call fails on the count
    // without touching f, and the second fills it.
    if (ReadFloats(j, f, 3) || ReadFloats(j, f, 4)) {
        v = {f[0], f[1], f[2], f[3]};
        return true;
    }
    return Fail(c, Expected(), j);
}

// An empty reference is saved as null, which Load accepts as an empty reference again.
nlohmann::json FieldTraits<Ref<Node>>::Save(const Ref<Node>& v) {
    if (const Node* node = v.Get()) return node->Path();
    return nullptr;
}

bool FieldTraits<Ref<Node>>::Load(const nlohmann::json& j, Ref<Node>& v, FieldContext& c) {
    if (j.is_null()) {
        v = nullptr;
        return true;
    }
    if (!j.is_string()) return Fail(c, Expected(), j);
    // The path is resolved at once, so the target node must already exist; Field::reference marks
    // such fields for loading after the nodes.
    Node* node = c.FindNode(j.get<std::string>());
    if (!node) {
        c.Error("expected a node path, found " + Found(j) + ", which names no node");
        return false;
    }
    v = node;
    return true;
}

// The name is interned because SetFieldName is given a bare pointer, which must outlast the string
// passed in here.
void FieldTraits<Ref<Node>>::BindName(Ref<Node>& v, const std::string& name) {
    v.SetFieldName(InternFieldName(name));
}

}  // namespace engine
