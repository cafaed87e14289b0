// SPDX-License-Identifier: MIT
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/scene/FieldTable.h"

namespace engine {

// Every component type the content may name: its type name, a factory and its field table.
// Filled once at start-up by explicit lists, one per folder and all of one shape: `Register<Folder>()` in
// the folder's Register.h/.cpp (engine::RegisterPhysics in engine/physics, game::RegisterObjects in
// game/objects), called from app/Register.cpp; never by static self-registration, which a linker may drop
// from a static library.
class ComponentRegistry {
public:
    struct Entry {
        std::string name;
        std::type_index type;
        std::function<std::unique_ptr<Component>()> create;
        const FieldTable* fields;
    };

    template <class T>
    static void Add(const std::string& name) {
        const FieldTable* table = nullptr;
        if constexpr (requires { T::Fields(); }) table = &T::Fields();
        std::function<std::unique_ptr<Component>()> factory;
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
            factory = [] { return std::make_unique<T>(); };
        }
        AddEntry(Entry{name, std::type_index(typeid(T)), std::move(factory), table});
    }

    static const Entry* Find(std::string_view name);
    static const Entry* Find(const std::type_info& type);
    // The registered name of a type, or its plain C++ name without namespaces when it is not registered.
    static const char* NameOf(const std::type_info& type);
    // The field table of a component's type (empty when it has none).
    static const FieldTable& FieldsOf(const Component& component);
    // Tells every Ref field of `component` its name, for the missing-reference message.
    static void BindFieldNames(Component& component);
    static std::vector<std::string> Names();

private:
    static void AddEntry(Entry entry);
};

}  // namespace engine
