// SPDX-License-Identifier: MIT
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/scene/Binding.h"
#include "engine/scene/FieldTable.h"
#include "engine/scene/Scene.h"

namespace engine {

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
    // The names of every operation `component` offers, in the order they were added.
    static std::vector<std::string> Names(const Component& component) {
        std::vector<std::string> names;
        for (const Entry& entry : Entries()) {
            if (entry.matches(component)) names.push_back(entry.name);
        }
        return names;
    }
    // How a binding of these operations reads from content: Binding's rules, with these operations.
    static const OperationOffer& Offer() {
        static const OperationOffer offer{
            "a binding {\"node\": \"/Path\", \"call\": \"Operation\"} of an operation taking " +
                FieldTraits<V>::Expected() + ", or null",
            "an operation taking " + FieldTraits<V>::Expected(),
            [](const Component& c, std::string_view call) { return Find(c, call) != nullptr; }, &Names};
        return offer;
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

// A binding of an operation that takes a value: a Binding whose operation is one of ValueOperations<V>. Its
// target is the first component of the node that offers the operation, fixed when the binding is made.
template <class V>
class ValueBinding : private Binding {
public:
    ValueBinding() = default;
    // `target` must offer `call`; an empty binding when it does not.
    static ValueBinding To(Component& target, std::string call) {
        if (!ValueOperations<V>::Find(target, call)) return {};
        return ValueBinding(target, std::move(call));
    }

    using Binding::Call;
    using Binding::FieldName;
    using Binding::IsBound;
    using Binding::SetFieldName;
    using Binding::Target;
    // Calls the operation with `value`, as Binding::Invoke does: false when empty, MissingReference when the
    // target has been destroyed, and a missing reference inside the operation ends the operation only.
    bool Invoke(V value) const {
        if (!IsBound()) return false;
        Component& target = RequireTarget();
        const auto* call = ValueOperations<V>::Find(target, Call());
        target.GetScene().Call(target, "a bound operation", [&] { (*call)(target, value); });
        return true;
    }

private:
    ValueBinding(Component& target, std::string call) : Binding(target, std::move(call)) {}
};

// A control's event without a value (a button's click): listeners added in code, then the operations bound
// in content. A bound target that is gone ends only its own call, logged once for the control and field.
class UiEvent {
public:
    std::vector<Binding> bindings;  // bound in content

    void AddListener(std::function<void()> listener) { _listeners.push_back(std::move(listener)); }
    void RemoveAllListeners() { _listeners.clear(); }
    // Calls every listener and bound operation; `owner` is the control the missing-reference rule names.
    void Invoke(const Component& owner) const;

private:
    std::vector<std::function<void()>> _listeners;  // added in code
};

// A control's value (a stick's vector, a button's held state) passed on to whoever listens: listeners added
// in code, and typed operations bound in content. A game cannot tell which control or binding sent it.
template <class V>
class ValueRelay {
public:
    std::vector<ValueBinding<V>> bindings;  // bound in content; each names a ValueOperations<V> operation

    void AddListener(std::function<void(V)> listener) { _listeners.push_back(std::move(listener)); }
    void RemoveAllListeners() { _listeners.clear(); }
    // Passes the value on. A bound target that is gone ends only its own call, logged once for the control
    // and field; `report` off skips such targets quietly (a control letting go as its scene ends).
    void Send(const Component& owner, V value, bool report = true) const {
        for (const auto& listener : _listeners) listener(value);
        for (const ValueBinding<V>& binding : bindings) {
            if (!report && !binding.Target()) continue;
            owner.GetScene().Call(owner, "a relayed value", [&] { binding.Invoke(value); });
        }
    }

private:
    std::vector<std::function<void(V)>> _listeners;  // added in code
};

// Content: an event or relay is a list of bindings {"node": path, "call": name}, or one binding.
namespace detail {
template <class B>
bool LoadBindingList(const nlohmann::json& j, std::vector<B>& bindings, FieldContext& context,
                     const std::function<bool(const nlohmann::json&, B&, FieldContext&)>& loadOne) {
    if (!j.is_array()) {
        B one;
        if (!loadOne(j, one, context)) return false;
        bindings.clear();
        if (one.IsBound()) bindings.push_back(std::move(one));
        return true;
    }
    std::vector<B> loaded(j.size());
    bool ok = true;
    for (std::size_t i = 0; i < j.size(); ++i) {
        context.PushPlace(std::to_string(i));
        ok = loadOne(j[i], loaded[i], context) && ok;
        context.PopPlace();
    }
    if (ok) bindings = std::move(loaded);
    return ok;
}
}  // namespace detail

template <class V>
struct FieldTraits<ValueBinding<V>> {
    static constexpr FieldKind kKind = FieldKind::Binding;
    static constexpr bool kReference = true;
    static std::string Expected() { return ValueOperations<V>::Offer().expected; }
    static nlohmann::json Save(const ValueBinding<V>& v) {
        const Component* target = v.Target();
        if (!target) return nullptr;
        return {{"node", target->GetNode().Path()}, {"call", v.Call()}};
    }
    static bool Load(const nlohmann::json& j, ValueBinding<V>& v, FieldContext& context) {
        Component* target = nullptr;
        std::string call;
        if (!ReadBinding(j, context, ValueOperations<V>::Offer(), target, call)) return false;
        const char* field = v.FieldName();
        v = target ? ValueBinding<V>::To(*target, std::move(call)) : ValueBinding<V>();
        v.SetFieldName(field);
        return true;
    }
    static void BindName(ValueBinding<V>& v, const std::string& name) { v.SetFieldName(InternFieldName(name)); }
};

template <>
struct FieldTraits<UiEvent> {
    static constexpr FieldKind kKind = FieldKind::List;
    static constexpr bool kReference = true;
    static std::string Expected() { return "a list of " + FieldTraits<Binding>::Expected(); }
    static nlohmann::json Save(const UiEvent& v) { return FieldTraits<std::vector<Binding>>::Save(v.bindings); }
    static bool Load(const nlohmann::json& j, UiEvent& v, FieldContext& c) {
        return detail::LoadBindingList<Binding>(j, v.bindings, c, &FieldTraits<Binding>::Load);
    }
    static void BindName(UiEvent& v, const std::string& name) {
        FieldTraits<std::vector<Binding>>::BindName(v.bindings, name);
    }
};

template <class V>
struct FieldTraits<ValueRelay<V>> {
    static constexpr FieldKind kKind = FieldKind::List;
    static constexpr bool kReference = true;
    static std::string Expected() { return "a list of " + FieldTraits<ValueBinding<V>>::Expected(); }
    static nlohmann::json Save(const ValueRelay<V>& v) {
        return FieldTraits<std::vector<ValueBinding<V>>>::Save(v.bindings);
    }
    static bool Load(const nlohmann::json& j, ValueRelay<V>& v, FieldContext& c) {
        return detail::LoadBindingList<ValueBinding<V>>(j, v.bindings, c, &FieldTraits<ValueBinding<V>>::Load);
    }
    static void BindName(ValueRelay<V>& v, const std::string& name) {
        FieldTraits<std::vector<ValueBinding<V>>>::BindName(v.bindings, name);
    }
};

}  // namespace engine
