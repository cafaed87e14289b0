// SPDX-License-Identifier: MIT
#include "engine/content/SceneBuild.h"
#include "engine/core/Json.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {
using nlohmann::json;

// Turns the JSON component list of a node into components and loads their fields. Components makes
// them and hands their "fields" objects to Fields, while FieldOverrides finds components already
// on a node and sends new values down the same path. Plain fields load at once; references wait in
// _pending until Finish resolves them. Pending entries point at the component and into the JSON,
// so both must stay alive and in place until Finish has run.
std::string Quoted(std::string_view text) {
    return FoundText(json(std::string(text)));
}

std::string RegisteredTypes() {
    const std::vector<std::string> names = ComponentRegistry::Names();
    if (names.empty()) return "none is registered";
    std::string list;
    // The first 40 names keep the message readable: with 41 registered, 40 are listed and ", ..."
    // stands for the last.
    for (std::size_t i = 0; i < names.size() && i < 40; ++i) list += (i ? ", " : "") + names[i];
    if (names.size() > 40) list += ", ...";
    return list;
}

std::string ConfigFields(const FieldTable& table) {
    std::string list;
    for (const Field& field : table.Fields()) {
        // The same test that Fields applies before loading, so the message offers just the names
        // that would be accepted.
        if (field.config && field.load) list += (list.empty() ? "" : ", ") + field.name;
    }
    return list.empty() ? "it has none" : list;
}
}  // namespace

void SceneBuild::Components(Node& node, const json& list, const Place& place) {
    if (!list.is_array()) {
        Error(place, "expected a list of components, found " + FoundText(list));
        return;
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
        const json& entry = list[i];
        const Place at = place.Child(i);
        if (!entry.is_object()) {
            Error(at,
                  "expected a component {\"type\": \"Name\", \"fields\": {...}}, found " + FoundText(entry));
            // Skips this entry alone; the ones after it are still built, and their index in the
            // place stays that of the list.
            continue;
        }
        // An unknown key is reported but does not stop the component: with "feilds" misspelt it is
        // still created, with no fields loaded.
        for (const auto& [key, value] : entry.items()) {
            if (key != "type" && key != "enabled" && key != "fields") {
                Error(at.Child(key),
                      "expected a component key (type, enabled, fields), found " + Quoted(key));
            }
        }
        const auto type = entry.find("type");
        if (type == entry.end() || !type->is_string()) {
            // A missing key has no place of its own, so the error points at the entry; a "type"
            // that is not a string is pointed at directly.
            Error(type == entry.end() ? at : at.Child("type"),
                  "expected \"type\": a registered component type (" + RegisteredTypes() + "), found " +
                      (type == entry.end() ? std::string("none") : FoundText(*type)));
            continue;
        }
        const ComponentRegistry::Entry* registered =
            ComponentRegistry::Find(type->get_ref<const std::string&>());
        if (!registered) {
            Error(at.Child("type"), "expected a registered component type (" + RegisteredTypes() +
                                        "), found " + FoundText(*type));
            continue;
        }
        // A type can be registered without a create function, and calling an empty one below would
        // fail.
        if (!registered->create) {
            Error(at.Child("type"), "expected a component type that content can create, found " +
                                        FoundText(*type) + ", which cannot be made without arguments");
            continue;
        }
        // Attached before its fields load, because Fields takes component.GetNode() as the start
        // of relative paths.
        Component& component = node.AddComponent(registered->create(), InternFieldName(registered->name));
        if (const auto enabled = entry.find("enabled"); enabled != entry.end()) {
            if (enabled->is_boolean()) {
                component.SetEnabled(enabled->get<bool>());
            } else {
                Error(at.Child("enabled"), "expected true or false, found " + FoundText(*enabled));
            }
        }
        if (const auto fields = entry.find("fields"); fields != entry.end()) {
            Fields(component, *fields, at.Child("fields"));
        }
    }
}

// Loads one object of fields into a component. It serves both first values and later overrides, so
// it may run more than once for the same component, and a later value is loaded over an earlier
// one.
void SceneBuild::Fields(Component& component, const json& fields, const Place& place) {
    const FieldTable& table = ComponentRegistry::FieldsOf(component);
    if (!fields.is_object()) {
        Error(place, "expected an object of fields of " + std::string(component.TypeName()) + " (" +
                         ConfigFields(table) + "), found " + FoundText(fields));
        return;
    }
    for (const auto& [key, value] : fields.items()) {
        const Place at = place.Child(key);
        const Field* field = table.Find(key);
        if (!field) {
            Error(at, "expected a field of " + std::string(component.TypeName()) + " (" +
                          ConfigFields(table) + "), found " + Quoted(key));
            continue;
        }
        if (!field->config || !field->load) {
            Error(at, "expected a configuration field of " + std::string(component.TypeName()) + " (" +
                          ConfigFields(table) + "), found " + Quoted(key) + ", which is run-time state");
            continue;
        }
        if (field->reference) {
            // Resolved once every node exists; a later override of the same field replaces this one.
            const auto slot = std::make_pair(static_cast<const Component*>(&component), field);
            const PendingReference pending{&component, field, &value, at};
            // One slot per component and field. If a prefab's reference sits at index 2 and an
            // instance overrides it, entry 2 is overwritten: the field loads once, with the last
            // value and its place, and a path that was replaced is never looked up.
            if (const auto it = _pendingIndex.find(slot); it != _pendingIndex.end()) {
                _pending[it->second] = pending;
            } else {
                // The index is taken before the push, when size() is the position the new entry
                // will get.
                _pendingIndex.emplace(slot, _pending.size());
                _pending.push_back(pending);
            }
            continue;
        }
        Context context(*this, &component.GetNode(), at);
        field->load(component, value, context);
        // Plain fields keep their messages in any case; dropping is reserved for references, in
        // Resolve.
        context.Finish(true);
    }
}

void SceneBuild::FieldOverrides(Node& node, const json& j, const Place& place) {
    if (!j.is_object()) {
        Error(place, "expected {\"ComponentType\": {\"field\": value}}, found " + FoundText(j));
        return;
    }
    for (const auto& [type, fields] : j.items()) {
        Component* target = nullptr;
        std::string present;
        for (const auto& c : node.Components()) {
            present += (present.empty() ? "" : ", ") + std::string(c->TypeName());
            // The first component of that type takes the override when a node has several. The
            // loop runs on after a match so that the list of types is complete for the message.
            if (!target && type == c->TypeName()) target = c.get();
        }
        if (!target) {
            Error(place.Child(type), "expected the type of a component of " + QuoteText(node.Path(), 200) +
                                         " (" + (present.empty() ? std::string("it has none") : present) +
                                         "), found " + Quoted(type));
            continue;
        }
        Fields(*target, fields, place.Child(type));
    }
}

// Loads one postponed reference, with relative paths starting at the component's own node. The
// place stored with it leads errors back to the JSON value, though the file was walked earlier.
void SceneBuild::Resolve(const PendingReference& pending) {
    Context context(*this, &pending.component->GetNode(), pending.place);
    pending.field->load(*pending.component, *pending.value, context);
    // When outside paths are allowed and an absolute path was not found, all messages of this load
    // are dropped. "/House/Door" thus passes in a prefab checked alone, yet is an error in a scene
    // build.
    context.Finish(!(_allowOutsidePaths && context.MissedOutsidePath()));
    if (pending.field->bindName) pending.field->bindName(*pending.component);
}

// Call it once, after the whole tree is built: a reference resolved sooner could miss a node made
// later. _failed is read after the loop, so a failure recorded while resolving counts too.
bool SceneBuild::Finish() {
    for (const PendingReference& pending : _pending) Resolve(pending);
    _pending.clear();
    // Cleared together with _pending, since its values are positions in that list.
    _pendingIndex.clear();
    return !_failed;
}

}  // namespace engine
