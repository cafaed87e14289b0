// SPDX-License-Identifier: MIT
#pragma once
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Assert.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"

namespace engine {

enum class FieldKind {
    Bool,
    Int,
    Float,
    String,
    Enum,
    Vec2,
    Vec3,
    Rotation,
    Color,
    NodeRef,
    ComponentRef,
    Asset,
    Binding,
    List
};
const char* FieldKindName(FieldKind kind);
// A content value as an error message quotes it: its JSON text, cut short when long.
std::string FoundText(const nlohmann::json& value);

// What a field's reader may ask of the loader: nodes by path, and where to put an error.
class FieldContext {
public:
    virtual ~FieldContext() = default;
    // The node at an absolute path ("/House/Kitchen") or one relative to the component's node ("Arm/Hand").
    virtual Node* FindNode(std::string_view path) = 0;
    // Records "expected X, found Y" at the current place in the file.
    virtual void Error(std::string message) = 0;
    // Steps into a part of the value (a list index, an object key) so that errors name that part; PopPlace
    // steps back out. Every PushPlace is matched by a PopPlace.
    virtual void PushPlace(std::string_view /*token*/) {}
    virtual void PopPlace() {}
};

// While one lives, fields save their numbers whole (every bit of a float) instead of rounded to five decimals
// as dumps show them: what compares runs bit for bit, or writes input to be read back, opens one.
class ExactFieldNumbers {
public:
    ExactFieldNumbers();
    ~ExactFieldNumbers();
    ExactFieldNumbers(const ExactFieldNumbers&) = delete;
    ExactFieldNumbers& operator=(const ExactFieldNumbers&) = delete;
};

// How one C++ type reads from and writes to content. Specialized below for every field kind.
template <class V, class Enable = void>
struct FieldTraits;

// One entry of a component's field table.
struct Field {
    std::string name;
    FieldKind kind = FieldKind::Float;
    bool config = true;      // loadable from content; false: run-time state, dumped only
    bool reference = false;  // resolved after every node of the scene exists
    std::string expected;    // what content must hold here, for error messages ("a number")
    std::vector<std::string> enumNames;
    std::optional<FieldKind> elementKind;  // a list's: the kind of its entries
    std::string unit;           // what a number counts, when not plain seconds or world units ("N s", "dB")
    std::optional<double> min;  // the smallest value that makes sense, when there is one
    std::optional<double> max;  // the largest
    std::function<nlohmann::json(const Component&)> save;
    std::function<bool(Component&, const nlohmann::json&, FieldContext&)> load;
    std::function<void(Component&)> bindName;  // tells a Ref field its name
};

// A component class's configuration fields, run-time state and named operations, registered once and shared
// by the content loader, the checker, --dump, `gingerpaw fields` and the developer overlay. Field names are
// the content keys; a field's unit and sensible range, written after it, are what `gingerpaw fields` shows
// beside its kind and default. The table is the one place a key is declared: headers do not list them again.
//
//   const FieldTable& Doorbell::Fields() {
//       static const FieldTable table = FieldTable::Of<Doorbell>()
//           .Config("minSpeed", &Doorbell::minSpeed).Unit("units/s").AtLeast(0.0)
//           .Config("bell", &Doorbell::bell)
//           .State("lastRingTime", &Doorbell::lastRingTime).Unit("s")
//           .Operation("Ring", &Doorbell::Ring)
//           .Build();
//       return table;
//   }
class FieldTable {
public:
    template <class T>
    class Builder;
    template <class T>
    static Builder<T> Of();

    const std::vector<Field>& Fields() const { return _fields; }
    const Field* Find(std::string_view name) const;
    bool HasOperation(std::string_view name) const { return _operations.find(name) != _operations.end(); }
    // Calls a named operation; false when this class has none of that name.
    bool Call(Component& component, std::string_view name) const;
    const std::map<std::string, std::function<void(Component&)>, std::less<>>& Operations() const {
        return _operations;
    }

    // Everything of `base` (fields and operations) comes first, as a derived class's table begins with its
    // base's.
    void Append(const FieldTable& base);

private:
    std::vector<Field> _fields;
    std::map<std::string, std::function<void(Component&)>, std::less<>> _operations;

    template <class T>
    friend class Builder;
};

template <class T>
class FieldTable::Builder {
public:
    Builder& Inherit(const FieldTable& base) {
        _table.Append(base);
        return *this;
    }
    template <class V>
    Builder& Config(std::string name, V T::*member) {
        Add<V>(std::move(name), member, true);
        return *this;
    }
    template <class V>
    Builder& State(std::string name, V T::*member) {
        Add<V>(std::move(name), member, false);
        return *this;
    }
    // An enumeration stored by name (or by its number).
    template <class E>
    Builder& Enum(std::string name, E T::*member, std::vector<std::string> names, bool config = true) {
        static_assert(std::is_enum_v<E>);
        Field field;
        field.name = std::move(name);
        field.kind = FieldKind::Enum;
        field.config = config;
        field.enumNames = names;
        field.expected = "one of";
        for (const auto& n : names) field.expected += " \"" + n + "\"";
        field.save = [member, names](const Component& c) -> nlohmann::json {
            const int value = static_cast<int>(static_cast<const T&>(c).*member);
            if (value >= 0 && value < static_cast<int>(names.size())) return names[value];
            return value;
        };
        field.load = [member, names, expected = field.expected](Component& c, const nlohmann::json& json,
                                                                FieldContext& context) {
            if (json.is_number_integer() && !json.is_number_unsigned() && json.get<long long>() >= 0 &&
                json.get<long long>() < static_cast<long long>(names.size())) {
                static_cast<T&>(c).*member = static_cast<E>(json.get<long long>());
                return true;
            }
            if (json.is_number_unsigned() && json.get<unsigned long long>() < names.size()) {
                static_cast<T&>(c).*member = static_cast<E>(json.get<unsigned long long>());
                return true;
            }
            if (json.is_string()) {
                for (std::size_t i = 0; i < names.size(); ++i) {
                    if (names[i] == json.get<std::string>()) {
                        static_cast<T&>(c).*member = static_cast<E>(i);
                        return true;
                    }
                }
            }
            context.Error("expected " + expected + ", found " + FoundText(json));
            return false;
        };
        _table._fields.push_back(std::move(field));
        return *this;
    }
    // A field read and written through functions (a property).
    template <class V>
    Builder& Property(std::string name, std::function<V(const T&)> get,
                      std::function<void(T&, const V&)> set) {
        Field field;
        field.name = std::move(name);
        field.kind = FieldTraits<V>::kKind;
        field.config = static_cast<bool>(set);
        field.expected = FieldTraits<V>::Expected();
        field.save = [get](const Component& c) {
            return FieldTraits<V>::Save(get(static_cast<const T&>(c)));
        };
        if (set) {
            field.load = [set](Component& c, const nlohmann::json& json, FieldContext& context) {
                V value{};
                if (!FieldTraits<V>::Load(json, value, context)) return false;
                set(static_cast<T&>(c), value);
                return true;
            };
        }
        _table._fields.push_back(std::move(field));
        return *this;
    }
    // What the last field's number counts ("s", "units/s", "N s", "degrees", "0..1 of full").
    Builder& Unit(std::string unit) {
        Last().unit = std::move(unit);
        return *this;
    }
    // The values of the last field that make sense, both ends included.
    Builder& Range(double min, double max) {
        Last().min = min;
        Last().max = max;
        return *this;
    }
    Builder& AtLeast(double min) {
        Last().min = min;
        return *this;
    }
    template <class R>
    Builder& Operation(std::string name, R (T::*method)()) {
        _table._operations[std::move(name)] = [method](Component& c) { (static_cast<T&>(c).*method)(); };
        return *this;
    }
    // Every table ends with this; there is no implicit conversion, so a table reads the same everywhere.
    FieldTable Build() { return std::move(_table); }

private:
    Field& Last() {
        ENG_ASSERT(!_table._fields.empty());
        return _table._fields.back();
    }
    template <class V>
    void Add(std::string name, V T::*member, bool config) {
        using Traits = FieldTraits<V>;
        Field field;
        field.name = std::move(name);
        field.kind = Traits::kKind;
        field.config = config;
        field.reference = Traits::kReference;
        field.expected = Traits::Expected();
        if constexpr (requires { Traits::kElementKind; }) field.elementKind = Traits::kElementKind;
        field.save = [member](const Component& c) { return Traits::Save(static_cast<const T&>(c).*member); };
        field.load = [member](Component& c, const nlohmann::json& json, FieldContext& context) {
            return Traits::Load(json, static_cast<T&>(c).*member, context);
        };
        if constexpr (Traits::kReference) {
            field.bindName = [member, fieldName = field.name](Component& c) {
                Traits::BindName(static_cast<T&>(c).*member, fieldName);
            };
        }
        _table._fields.push_back(std::move(field));
    }

    FieldTable _table;
};

template <class T>
FieldTable::Builder<T> FieldTable::Of() {
    return Builder<T>();
}

// ---- Field kinds ----

template <>
struct FieldTraits<bool> {
    static constexpr FieldKind kKind = FieldKind::Bool;
    static constexpr bool kReference = false;
    static std::string Expected() { return "true or false"; }
    static nlohmann::json Save(bool v) { return v; }
    static bool Load(const nlohmann::json& j, bool& v, FieldContext& c);
};
template <>
struct FieldTraits<int> {
    static constexpr FieldKind kKind = FieldKind::Int;
    static constexpr bool kReference = false;
    static std::string Expected() { return "a whole number"; }
    static nlohmann::json Save(int v) { return v; }
    static bool Load(const nlohmann::json& j, int& v, FieldContext& c);
};
template <>
struct FieldTraits<float> {
    static constexpr FieldKind kKind = FieldKind::Float;
    static constexpr bool kReference = false;
    static std::string Expected() { return "a number"; }
    static nlohmann::json Save(float v);
    static bool Load(const nlohmann::json& j, float& v, FieldContext& c);
};
// Game-time stamps: numbers in content and dumps like floats, kept in double precision.
template <>
struct FieldTraits<double> {
    static constexpr FieldKind kKind = FieldKind::Float;
    static constexpr bool kReference = false;
    static std::string Expected() { return "a number"; }
    static nlohmann::json Save(double v);
    static bool Load(const nlohmann::json& j, double& v, FieldContext& c);
};
template <>
struct FieldTraits<std::string> {
    static constexpr FieldKind kKind = FieldKind::String;
    static constexpr bool kReference = false;
    static std::string Expected() { return "a string"; }
    static nlohmann::json Save(const std::string& v) { return v; }
    static bool Load(const nlohmann::json& j, std::string& v, FieldContext& c);
};
template <>
struct FieldTraits<Vec2> {
    static constexpr FieldKind kKind = FieldKind::Vec2;
    static constexpr bool kReference = false;
    static std::string Expected() { return "[x, y]"; }
    static nlohmann::json Save(Vec2 v);
    static bool Load(const nlohmann::json& j, Vec2& v, FieldContext& c);
};
template <>
struct FieldTraits<Vec3> {
    static constexpr FieldKind kKind = FieldKind::Vec3;
    static constexpr bool kReference = false;
    static std::string Expected() { return "[x, y, z]"; }
    static nlohmann::json Save(Vec3 v);
    static bool Load(const nlohmann::json& j, Vec3& v, FieldContext& c);
};
// Rotation: Euler degrees [x, y, z] or a quaternion {"x", "y", "z", "w"} / [x, y, z, w].
template <>
struct FieldTraits<Quat> {
    static constexpr FieldKind kKind = FieldKind::Rotation;
    static constexpr bool kReference = false;
    static std::string Expected() { return "Euler degrees [x, y, z] or a quaternion [x, y, z, w]"; }
    static nlohmann::json Save(Quat v);
    static bool Load(const nlohmann::json& j, Quat& v, FieldContext& c);
};
// Colour: "#rrggbb", "#rrggbbaa" or [r, g, b] / [r, g, b, a] in 0..1.
template <>
struct FieldTraits<Color> {
    static constexpr FieldKind kKind = FieldKind::Color;
    static constexpr bool kReference = false;
    static std::string Expected() { return "a colour (\"#rrggbb\", \"#rrggbbaa\" or [r, g, b, a])"; }
    static nlohmann::json Save(Color v);
    static bool Load(const nlohmann::json& j, Color& v, FieldContext& c);
};

// A reference to a node by path.
template <>
struct FieldTraits<Ref<Node>> {
    static constexpr FieldKind kKind = FieldKind::NodeRef;
    static constexpr bool kReference = true;
    static std::string Expected() { return "a node path (\"/Root/Child\") or null"; }
    static nlohmann::json Save(const Ref<Node>& v);
    static bool Load(const nlohmann::json& j, Ref<Node>& v, FieldContext& c);
    static void BindName(Ref<Node>& v, const std::string& name);
};

// Keeps field names alive for Ref::SetFieldName (they outlive every component).
const char* InternFieldName(const std::string& name);

// A reference to a component by its node's path: the first component of type T on that node.
template <class T>
struct FieldTraits<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static constexpr FieldKind kKind = FieldKind::ComponentRef;
    static constexpr bool kReference = true;
    static std::string Expected() { return "the path of a node that has the component, or null"; }
    static nlohmann::json Save(const Ref<T>& v) {
        if (const T* target = v.Get()) return target->GetNode().Path();
        return nullptr;
    }
    static bool Load(const nlohmann::json& j, Ref<T>& v, FieldContext& context) {
        if (j.is_null()) {
            v = nullptr;
            return true;
        }
        if (!j.is_string()) {
            context.Error("expected " + Expected() + ", found " + FoundText(j));
            return false;
        }
        Node* node = context.FindNode(j.get<std::string>());
        if (!node) {
            context.Error("expected a node path, found " + FoundText(j) + ", which names no node");
            return false;
        }
        T* component = node->GetComponent<T>();
        if (!component) {
            context.Error("expected a node with the referenced component, found " + FoundText(j) +
                          ", which has none of that kind");
            return false;
        }
        const char* field = v.FieldName();
        v = component;
        v.SetFieldName(field);
        return true;
    }
    static void BindName(Ref<T>& v, const std::string& name) { v.SetFieldName(InternFieldName(name)); }
};

// Lists of any kind.
template <class V>
struct FieldTraits<std::vector<V>> {
    static constexpr FieldKind kKind = FieldKind::List;
    static constexpr FieldKind kElementKind = FieldTraits<V>::kKind;
    static constexpr bool kReference = FieldTraits<V>::kReference;
    static std::string Expected() { return "a list of " + FieldTraits<V>::Expected(); }
    static nlohmann::json Save(const std::vector<V>& list) {
        nlohmann::json out = nlohmann::json::array();
        for (const V& v : list) out.push_back(FieldTraits<V>::Save(v));
        return out;
    }
    static bool Load(const nlohmann::json& j, std::vector<V>& list, FieldContext& context) {
        if (!j.is_array()) {
            context.Error("expected " + Expected() + ", found " + FoundText(j));
            return false;
        }
        std::vector<V> loaded(j.size());
        bool ok = true;
        for (std::size_t i = 0; i < j.size(); ++i) {
            context.PushPlace(std::to_string(i));
            ok = FieldTraits<V>::Load(j[i], loaded[i], context) && ok;
            context.PopPlace();
        }
        // The loader names reference fields again after loading them (Field::bindName).
        if (ok) list = std::move(loaded);
        return ok;
    }
    static void BindName(std::vector<V>& list, const std::string& name) {
        if constexpr (kReference) {
            for (V& v : list) FieldTraits<V>::BindName(v, name);
        }
    }
};

}  // namespace engine
