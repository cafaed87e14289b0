// SPDX-License-Identifier: MIT
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/scene/FieldTable.h"

namespace engine {

// One call bound in content: an operation by name on the first component of a node that offers it
// ({"node": "/UI/HideButton", "call": "HideInBox"}). Controls hold lists of these.
struct UiBinding {
    Ref<Node> node;    // the node whose component is called
    std::string call;  // the operation's name
    mutable bool reported = false;  // its missing target was logged already
};

// Typed operations that take one value (the relays of the cat's input record take a 2D vector or a bool),
// registered once per class next to its field table:
//     ValueOperations<Vec2>::Add<UICanvasControllerInput>("VirtualMoveInput",
//                                                          &UICanvasControllerInput::VirtualMoveInput);
template <class V>
class ValueOperations {
public:
    using Call = std::function<void(Component&, V)>;

    template <class T>
    static void Add(std::string name, void (T::*method)(V)) {
        Entries().push_back(Entry{std::move(name), [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; },
                                  [method](Component& c, V value) { (static_cast<T&>(c).*method)(value); }});
    }
    // The operation `name` of `component`'s class (or a base's), or null.
    static const Call* Find(const Component& component, std::string_view name) {
        for (const Entry& entry : Entries()) {
            if (entry.name == name && entry.matches(component)) return &entry.call;
        }
        return nullptr;
    }

private:
    struct Entry {
        std::string name;
        std::function<bool(const Component&)> matches;
        Call call;
    };
    static std::vector<Entry>& Entries() {
        static std::vector<Entry> entries;
        return entries;
    }
};

namespace detail {
// The first live component of the binding's node that `offers` the call; logs once when there is none.
Component* BindingTarget(const UiBinding& binding, const Component& owner,
                         const std::function<bool(const Component&)>& offers, bool report);
// Runs `fn` for the component under the missing-reference rule.
void CallGuarded(Component& target, const std::function<void()>& fn);
}  // namespace detail

// A control's event without a value (a button's click): listeners added in code, then the calls bound in
// content, which name FieldTable operations.
class UiEvent {
public:
    std::vector<UiBinding> bindings;  // bound in content

    void AddListener(std::function<void()> listener) { _listeners.push_back(std::move(listener)); }
    void RemoveAllListeners() { _listeners.clear(); }
    // Calls every listener and bound operation; `owner` names the control in log lines.
    void Invoke(const Component& owner) const;

private:
    std::vector<std::function<void()>> _listeners;  // added in code
};

// A control's value (a stick's vector, a button's held state) passed on to whoever listens: listeners added
// in code, and typed operations bound in content. A game cannot tell which control or binding sent it.
template <class V>
class ValueRelay {
public:
    std::vector<UiBinding> bindings;  // bound in content; each names a ValueOperations<V> operation

    void AddListener(std::function<void(V)> listener) { _listeners.push_back(std::move(listener)); }
    void RemoveAllListeners() { _listeners.clear(); }
    // Passes the value on; `report` off keeps a missing target quiet (a control letting go as its scene ends).
    void Send(const Component& owner, V value, bool report = true) const {
        for (const auto& listener : _listeners) listener(value);
        for (const UiBinding& binding : bindings) {
            Component* target = detail::BindingTarget(
                binding, owner, [&](const Component& c) { return ValueOperations<V>::Find(c, binding.call) != nullptr; },
                report);
            if (!target) continue;
            const auto* call = ValueOperations<V>::Find(*target, binding.call);
            detail::CallGuarded(*target, [&] { (*call)(*target, value); });
        }
    }

private:
    std::vector<std::function<void(V)>> _listeners;  // added in code
};

// Content: a binding is {"node": path, "call": name}; an event or relay is a list of them (or one).
namespace detail {
nlohmann::json SaveBindings(const std::vector<UiBinding>& bindings);
bool LoadBindings(const nlohmann::json& json, std::vector<UiBinding>& bindings, FieldContext& context,
                  const std::function<bool(const Component&, const std::string&)>& offers, const char* what);
}  // namespace detail

template <>
struct FieldTraits<UiEvent> {
    static constexpr FieldKind kKind = FieldKind::List;
    static constexpr bool kReference = true;
    static std::string Expected() { return "a list of {\"node\": path, \"call\": operation}"; }
    static nlohmann::json Save(const UiEvent& v) { return detail::SaveBindings(v.bindings); }
    static bool Load(const nlohmann::json& j, UiEvent& v, FieldContext& c);
    static void BindName(UiEvent& /*v*/, const std::string& /*name*/) {}
};

template <class V>
struct FieldTraits<ValueRelay<V>> {
    static constexpr FieldKind kKind = FieldKind::List;
    static constexpr bool kReference = true;
    static std::string Expected() { return "a list of {\"node\": path, \"call\": operation taking a value}"; }
    static nlohmann::json Save(const ValueRelay<V>& v) { return detail::SaveBindings(v.bindings); }
    static bool Load(const nlohmann::json& j, ValueRelay<V>& v, FieldContext& c) {
        return detail::LoadBindings(
            j, v.bindings, c,
            [](const Component& component, const std::string& call) {
                return ValueOperations<V>::Find(component, call) != nullptr;
            },
            "an operation taking a value");
    }
    static void BindName(ValueRelay<V>& /*v*/, const std::string& /*name*/) {}
};

}  // namespace engine
