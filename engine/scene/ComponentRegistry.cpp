// SPDX-License-Identifier: MIT
#include "engine/scene/ComponentRegistry.h"

#include <cxxabi.h>

#include <cstdlib>
#include <set>

namespace engine {
namespace {
// Keeps the registered component types and finds them by name or by C++ type. A lookup by type
// goes from type to name and then from name to entry, so each entry is held in one map only. The
// maps have no lock, so registration must not overlap with lookups on other threads.
struct Tables {
    std::map<std::string, ComponentRegistry::Entry, std::less<>> byName;
    std::map<std::type_index, std::string> nameByType;
};
Tables& TheTables() {
    static Tables tables;
    return tables;
}
}  // namespace

void ComponentRegistry::AddEntry(Entry entry) {
    Tables& tables = TheTables();
    tables.nameByType.insert_or_assign(entry.type, entry.name);
    // The key is copied out because entry is moved from in the next call. Adding a name again
    // replaces its entry.
    const std::string name = entry.name;
    tables.byName.insert_or_assign(name, std::move(entry));
}

const ComponentRegistry::Entry* ComponentRegistry::Find(std::string_view name) {
    const auto& byName = TheTables().byName;
    const auto it = byName.find(name);
    return it == byName.end() ? nullptr : &it->second;
}

const ComponentRegistry::Entry* ComponentRegistry::Find(const std::type_info& type) {
    const auto& tables = TheTables();
    const auto it = tables.nameByType.find(std::type_index(type));
    return it == tables.nameByType.end() ? nullptr : Find(it->second);
}

const char* ComponentRegistry::NameOf(const std::type_info& type) {
    if (const Entry* entry = Find(type)) return entry->name.c_str();
    static std::set<std::string> plainNames;
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type.name();
    // The demangled text is allocated with malloc and has been copied into name by now; after a
    // failure the pointer is null, which free accepts.
    std::free(demangled);
    // For "engine::Door" the last "::" is at 6, so the text from 8 on, "Door", is kept.
    const auto colon = name.rfind("::");
    if (colon != std::string::npos) name = name.substr(colon + 2);
    // Set elements never move, so the returned pointer stays valid after later insertions.
    return plainNames.insert(name).first->c_str();
}

const FieldTable& ComponentRegistry::FieldsOf(const Component& component) {
    static const FieldTable empty;
    const Entry* entry = Find(component.TypeName());
    return entry && entry->fields ? *entry->fields : empty;
}

void ComponentRegistry::BindFieldNames(Component& component) {
    for (const Field& field : FieldsOf(component).Fields()) {
        if (field.bindName) field.bindName(component);
    }
}

std::vector<std::string> ComponentRegistry::Names() {
    std::vector<std::string> names;
    for (const auto& [name, entry] : TheTables().byName) names.push_back(name);
    return names;
}

}  // namespace engine
