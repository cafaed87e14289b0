// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace engine {

class Scene;

// A node of the scene's object tree: a name, a tag, a layer, an active flag, a transform, ordered children
// and components. Nodes are made and owned by their Scene; hold them across frames as Ref<Node>.
class Node final : public Object {
public:
    Node(Scene& scene, std::string name, std::uint64_t sequence);
    ~Node() override;

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    const std::string& Tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return _tag == tag; }
    int Layer() const { return _layer; }
    void SetLayer(int layer) { _layer = layer; }

    bool IsActiveSelf() const { return _activeSelf; }
    bool IsActiveInHierarchy() const { return _activeInHierarchy; }
    // Deactivating a node disables every component below it (OnDisable) until it is active again.
    void SetActive(bool active);

    Node* Parent() const { return _parent; }
    const std::vector<Node*>& Children() const { return _children; }
    // Moves the node under `parent` (null: a root) at the end of its children. With keepWorldPose the node
    // stays where it is in the world; otherwise its local values are kept.
    void SetParent(Node* parent, bool keepWorldPose = true);
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    // The child named `path` ("Arm/Hand" descends); null when there is none.
    Node* FindChild(std::string_view path) const;
    // "/Root/Child/Grandchild".
    std::string Path() const;
    bool IsDescendantOf(const Node& ancestor) const;

    Transform& GetTransform() { return _transform; }
    const Transform& GetTransform() const { return _transform; }
    Scene& GetScene() const { return *_scene; }
    std::uint64_t Sequence() const { return _sequence; }

    // Adds a component of type T built from `args`. Outside a scene load, OnCreate and OnEnable run at once
    // if the node is active.
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        Attach(std::move(component), ComponentTypeName<T>());
        return ref;
    }
    // Adds an already-built component (the content loader makes them by type name).
    Component& AddComponent(std::unique_ptr<Component> component, const char* typeName);

    template <class T>
    T* GetComponent() const {
        for (const auto& c : _components) {
            if (auto* typed = dynamic_cast<T*>(c.get()); typed && !c->_destroying) return typed;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        for (const auto& c : _components) {
            if (auto* typed = dynamic_cast<T*>(c.get()); typed && !c->_destroying) found.push_back(typed);
        }
        return found;
    }
    // This node first, then its descendants depth-first; inactive nodes only when includeInactive.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !_activeInHierarchy) return nullptr;
        if (T* own = GetComponent<T>()) return own;
        for (const Node* child : _children) {
            if (T* found = child->GetComponentInChildren<T>(includeInactive)) return found;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> found;
        CollectInChildren(found, includeInactive);
        return found;
    }
    // This node first, then its ancestors.
    template <class T>
    T* GetComponentInParent() const {
        for (const Node* node = this; node; node = node->_parent) {
            if (T* found = node->GetComponent<T>()) return found;
        }
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

    // Removes the node and everything below it at the end of the frame.
    void Destroy();
    bool IsDestroying() const { return _destroying; }
    // Keeps the node (a root) alive across scene loads: long-lived services.
    void MarkPersistent();
    bool IsPersistent() const;

private:
    friend class Scene;
    friend class Component;

    template <class T>
    static const char* ComponentTypeName();
    static const char* RegisteredTypeName(const std::type_info& type);

    template <class T>
    void CollectInChildren(std::vector<T*>& found, bool includeInactive) const {
        if (!includeInactive && !_activeInHierarchy) return;
        for (T* c : GetComponents<T>()) found.push_back(c);
        for (const Node* child : _children) child->CollectInChildren(found, includeInactive);
    }
    void Attach(std::unique_ptr<Component> component, const char* typeName);
    void RefreshActive(bool parentActive);

    Scene* _scene;
    std::string _name;
    std::string _tag = "Untagged";
    int _layer = 0;
    bool _activeSelf = true;
    bool _activeInHierarchy = true;
    bool _destroying = false;
    bool _persistent = false;
    std::uint64_t _sequence;
    Node* _parent = nullptr;
    std::vector<Node*> _children;
    std::vector<std::unique_ptr<Component>> _components;
    Transform _transform{*this};
};

template <class T>
const char* Node::ComponentTypeName() {
    static const char* name = RegisteredTypeName(typeid(T));
    return name;
}

template <class T>
T* Component::GetComponent() const {
    return _node->GetComponent<T>();
}

}  // namespace engine
