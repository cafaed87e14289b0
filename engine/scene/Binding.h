// SPDX-License-Identifier: MIT
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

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

protected:
    // A binding of another kind of operation (engine/ui's relays of a value): the subclass has checked that
    // `target` offers `call`.
    Binding(Component& target, std::string call);
    // The target of a call; throws MissingReference when it has been destroyed.
    Component& RequireTarget() const { return _target.Require(); }

private:
    Ref<Component> _target;  // the component that offers the operation
    std::string _call;       // the operation's name; empty: nothing bound
};

// What a binding may name, for its reader: whether a component offers an operation of that name, and the
// names it offers (listed when it offers none of that name). Binding's rule reads the field tables' operations;
// a binding of operations that take a value (engine/ui's relays) brings its own.
struct OperationOffer {
    std::string expected;  // the whole binding, for a shape error ("a binding {...} or null")
    std::string what;      // one operation, for a missing one ("an operation")
    std::function<bool(const Component&, std::string_view call)> offers;
    std::function<std::vector<std::string>(const Component&)> names;
};

// Reads one binding from content, {"node": "/Path", "call": "Operation"} or null, by the binding rules: only
// those two keys, a node path that names a node, and an operation that a component of it offers; the first
// such component (in the node's order) is the target. Errors go to `context` at the part at fault. True with
// `target` null for null.
bool ReadBinding(const nlohmann::json& j, FieldContext& context, const OperationOffer& offer, Component*& target,
                 std::string& call);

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
