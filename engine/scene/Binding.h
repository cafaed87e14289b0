// SPDX-License-Identifier: MIT
#pragma once
#include <string>

#include "engine/core/Ref.h"
#include "engine/scene/FieldTable.h"

namespace engine {

// A named operation bound in content: a node and the name of an operation that a component on it offers
// (its field table's Operation list). Buttons, animation events and timeline signals hold one and call
// Invoke.
//
//   "onClick": {"node": "/UI/HideButton", "call": "HideInBox"}
//
// The loader resolves it after every node of the scene exists and checks that the node is there and that one
// of its components offers the operation; the first such component (in the node's order) is the target.
// null in content leaves the binding empty.
class Binding {
public:
    Binding() = default;
    // The first component of `node` that offers `call`; an empty binding when none does.
    static Binding To(const Node& node, std::string call);
    // `target` must offer `call`; an empty binding when it does not.
    static Binding To(Component& target, std::string call);

    // Something is bound (it may have been destroyed since).
    bool IsBound() const { return !_call.empty(); }
    // Calls the operation on its target, whether or not the target is live (a signal may wake a sleeping
    // object). A missing reference inside the operation ends the operation only, as in any hook. Returns
    // false for an empty binding. Throws MissingReference when the target has been destroyed, which ends the
    // caller's step like any empty reference.
    bool Invoke() const;

    const std::string& Call() const { return _call; }
    // The component the operation runs on; null when empty or destroyed.
    Component* Target() const { return _target.Get(); }
    // The field this binding lives in, for the missing-reference message.
    void SetFieldName(const char* field) { _target.SetFieldName(field); }
    const char* FieldName() const { return _target.FieldName(); }

private:
    Ref<Component> _target;  // the component that offers the operation
    std::string _call;       // the operation's name; empty: nothing bound
};

template <>
struct FieldTraits<Binding> {
    static constexpr FieldKind kKind = FieldKind::Binding;
    static constexpr bool kReference = true;
    static std::string Expected() {
        return "a binding {\"node\": \"/Path\", \"call\": \"Operation\"} or null";
    }
    static nlohmann::json Save(const Binding& v);
    static bool Load(const nlohmann::json& j, Binding& v, FieldContext& context);
    static void BindName(Binding& v, const std::string& name) { v.SetFieldName(InternFieldName(name)); }
};

}  // namespace engine
