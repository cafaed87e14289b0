// SPDX-License-Identifier: MIT
#include "engine/scene/Binding.h"

#include "engine/core/Json.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Scene.h"

namespace engine {

// Turns binding JSON into a component and an operation name, and later runs that operation through
// the component's field table. Load passes ReadBinding the field tables' rule for what a component
// offers, then builds the value with To. Invoke looks the table up again at each call, so a
// binding holds a name and no function. Save writes the same two keys back, using the path the
// target's node has at that moment.
Binding Binding::To(const Node& node, std::string call) {
    for (Component* c : node.GetComponents<Component>()) {
        if (ComponentRegistry::FieldsOf(*c).HasOperation(call)) return To(*c, std::move(call));
    }
    return {};
}

Binding::Binding(Component& target, std::string call) : _target(&target), _call(std::move(call)) {}

Binding Binding::To(Component& target, std::string call) {
    if (call.empty() || !ComponentRegistry::FieldsOf(target).HasOperation(call)) return {};
    return Binding(target, std::move(call));
}

bool Binding::Invoke() const {
    if (_call.empty()) return false;
    Component& target = RequireTarget();
    const FieldTable& table = ComponentRegistry::FieldsOf(target);
    target.GetScene().Call(target, "a bound operation", [&] { table.Call(target, _call); });
    return true;
}

nlohmann::json FieldTraits<Binding>::Save(const Binding& v) {
    // Target() is null for a destroyed component too, so such a binding is saved as null although
    // IsBound() still says true.
    const Component* target = v.Target();
    if (!target) return nullptr;
    return {{"node", target->GetNode().Path()}, {"call", v.Call()}};
}

bool ReadBinding(const nlohmann::json& j, FieldContext& context, const OperationOffer& offer, Component*& target,
                 std::string& call) {
    // Both outputs are cleared first, so null content and each failed read leave them empty.
    target = nullptr;
    call.clear();
    if (j.is_null()) return true;
    if (!j.is_object() || !j.contains("node") || !j.contains("call")) {
        context.Error("expected " + offer.expected + ", found " + FoundText(j));
        return false;
    }
    // Faults are gathered rather than returned at once: {"node": 3, "call": "", "x": 1} reports x,
    // node and call in one read. The lookup further down needs both strings, so it waits for this
    // flag.
    bool ok = true;
    for (const auto& [key, value] : j.items()) {
        if (key == "node" || key == "call") continue;
        context.PushPlace(key);
        context.Error("expected only \"node\" and \"call\" in a binding, found " + FoundText(key));
        context.PopPlace();
        ok = false;
    }
    const nlohmann::json& path = j["node"];
    const nlohmann::json& name = j["call"];
    if (!path.is_string()) {
        context.PushPlace("node");
        context.Error("expected a node path (\"/UI/Button\"), found " + FoundText(path));
        context.PopPlace();
        ok = false;
    }
    // The type is tested first because get_ref throws on a value that is not a string. An empty
    // name is refused since an empty _call means nothing is bound.
    if (!name.is_string() || name.get_ref<const std::string&>().empty()) {
        context.PushPlace("call");
        context.Error("expected the name of " + offer.what + ", found " + FoundText(name));
        context.PopPlace();
        ok = false;
    }
    if (!ok) return false;

    Node* node = context.FindNode(path.get_ref<const std::string&>());
    if (!node) {
        context.PushPlace("node");
        context.Error("expected a node path, found " + FoundText(path) + ", which names no node");
        context.PopPlace();
        return false;
    }
    const std::string& wanted = name.get_ref<const std::string&>();
    for (Component* c : node->GetComponents<Component>()) {
        if (offer.offers(*c, wanted)) {
            target = c;
            call = wanted;
            return true;
        }
    }
    // Reached only when no component matched. A Lamp offering On and Off is listed as "Lamp.On,
    // Lamp.Off".
    std::string offered;
    for (const Component* c : node->GetComponents<Component>()) {
        for (const std::string& operation : offer.names(*c)) {
            offered += (offered.empty() ? "" : ", ") + std::string(c->TypeName()) + "." + operation;
        }
    }
    context.PushPlace("call");
    context.Error("expected " + offer.what + " that a component of " + QuoteText(node->Path(), 200) +
                  " offers (" + (offered.empty() ? std::string("it offers none") : offered) + "), found " +
                  FoundText(name));
    context.PopPlace();
    return false;
}

bool FieldTraits<Binding>::Load(const nlohmann::json& j, Binding& v, FieldContext& context) {
    static const OperationOffer kOffer{
        Expected(), "an operation",
        [](const Component& c, std::string_view call) { return ComponentRegistry::FieldsOf(c).HasOperation(call); },
        [](const Component& c) {
            std::vector<std::string> names;
            for (const auto& [operation, fn] : ComponentRegistry::FieldsOf(c).Operations()) names.push_back(operation);
            return names;
        }};
    Component* target = nullptr;
    std::string call;
    if (!ReadBinding(j, context, kOffer, target, call)) return false;
    Binding bound = target ? Binding::To(*target, std::move(call)) : Binding();
    // The new value has not been given the field's name, so it is taken from v before v is
    // overwritten. A failed read has already returned and leaves v unchanged.
    bound.SetFieldName(v.FieldName());
    v = std::move(bound);
    return true;
}

}  // namespace engine
