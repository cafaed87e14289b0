// SPDX-License-Identifier: MIT
#include "engine/scene/Node.h"

#include <algorithm>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Scene.h"

namespace engine {

// Maintains the links and the cached active state of the scene's tree. A node sits in exactly one
// sibling list, its parent's children or the scene's roots, and reparenting moves it between them.
// Activity is stored per node and pushed down the subtree when it changes, with the scene told
// about each affected component. Attaching a component registers it with the scene, and destroying
// a node only queues it there.
Node::Node(Scene& scene, std::string name, std::uint64_t sequence)
    : _scene(&scene), _name(std::move(name)), _sequence(sequence) {}

Node::~Node() = default;

const char* Node::RegisteredTypeName(const std::type_info& type) { return ComponentRegistry::NameOf(type); }

Component& Node::AddComponent(std::unique_ptr<Component> component, const char* typeName) {
    Component& ref = *component;
    Attach(std::move(component), typeName);
    return ref;
}

void Node::Attach(std::unique_ptr<Component> component, const char* typeName) {
    Component& ref = *component;
    // The owner, type name and ownership must be in place before Register, which outside a load
    // can run OnCreate and OnEnable before it returns.
    ref._node = this;
    ref._typeName = typeName;
    _components.push_back(std::move(component));
    ComponentRegistry::BindFieldNames(ref);
    _scene->Register(ref);
}

void Node::SetActive(bool active) {
    if (_activeSelf == active) return;
    _activeSelf = active;
    // A root has no parent to switch it off, so it is treated as if its parent were active.
    RefreshActive(_parent ? _parent->_activeInHierarchy : true);
}

void Node::RefreshActive(bool parentActive) {
    const bool now = parentActive && _activeSelf;
    // Descendants depend on this node only through this value, so if it is unchanged the whole
    // subtree can be skipped.
    if (now == _activeInHierarchy) return;
    _activeInHierarchy = now;
    // Pointers, not iterators: a hook may add components to this node.
    std::vector<Component*> components;
    components.reserve(_components.size());
    for (auto& c : _components) components.push_back(c.get());
    for (Component* c : components) _scene->RefreshLive(*c);
    // Copied because the hooks run during the walk may add or move children.
    const std::vector<Node*> children = _children;
    for (Node* child : children) child->RefreshActive(_activeInHierarchy);
}

void Node::SetParent(Node* parent, bool keepWorldPose) {
    // Besides the no-op case, this refuses a parent that is the node itself or lies below it,
    // which would close a loop and make the upward walks endless.
    if (parent == _parent || parent == this || (parent && parent->IsDescendantOf(*this))) return;
    // The world pose is read before relinking, while it still reflects the old parent.
    const Vec3 worldPosition = _transform.Position();
    const Quat worldRotation = _transform.Rotation();
    const Vec3 worldScale = _transform.LossyScale();

    auto& oldSiblings = _parent ? _parent->_children : _scene->_roots;
    oldSiblings.erase(std::remove(oldSiblings.begin(), oldSiblings.end(), this), oldSiblings.end());
    _parent = parent;
    (parent ? parent->_children : _scene->_roots).push_back(this);
    // The flag has meaning only on a root; a child takes its answer from the root above it.
    if (parent) _persistent = false;

    if (keepWorldPose) {
        _transform.SetPosition(worldPosition);
        _transform.SetRotation(worldRotation);
        const Vec3 parentScale = parent ? parent->GetTransform().LossyScale() : Vec3{1.0f};
        // A world scale of 6 under a parent scale of 2 becomes a local 3. The floor keeps a zero
        // parent scale from causing a division by zero.
        _transform.SetLocalScale(worldScale / glm::max(parentScale, Vec3{1e-6f}));
    } else {
        _transform.MarkDirty();
    }
    RefreshActive(parent ? parent->_activeInHierarchy : true);
}

int Node::SiblingIndex() const {
    const auto& siblings = _parent ? _parent->_children : _scene->_roots;
    const auto it = std::find(siblings.begin(), siblings.end(), this);
    return static_cast<int>(it - siblings.begin());
}

void Node::SetSiblingIndex(int index) {
    auto& siblings = _parent ? _parent->_children : _scene->_roots;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    // The index counts positions with this node already taken out: moving A to 1 in A, B, C gives
    // B, A, C. Too large an index means last.
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, this);
}

Node* Node::FindChild(std::string_view path) const {
    const Node* current = this;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        // Empty parts are skipped, so "Arm//Hand" equals "Arm/Hand". An empty path never enters
        // the loop and yields this node itself, which Scene::Find relies on for a bare root name.
        if (part.empty()) continue;
        const Node* next = nullptr;
        for (const Node* child : current->_children) {
            if (!child->_destroying && child->_name == part) {
                next = child;
                break;
            }
        }
        if (!next) return nullptr;
        current = next;
    }
    return const_cast<Node*>(current);
}

std::string Node::Path() const {
    std::string path;
    for (const Node* node = this; node; node = node->_parent) path.insert(0, "/" + node->_name);
    return path;
}

bool Node::IsDescendantOf(const Node& ancestor) const {
    for (const Node* node = _parent; node; node = node->_parent) {
        if (node == &ancestor) return true;
    }
    return false;
}

void Node::Destroy() {
    if (_destroying) return;
    _scene->QueueDestroy(*this);
}

void Node::MarkPersistent() {
    // Only roots are checked when a load clears the scene, so the node has to become one first.
    if (_parent) SetParent(nullptr, true);
    _persistent = true;
}

bool Node::IsPersistent() const {
    const Node* root = this;
    while (root->_parent) root = root->_parent;
    return root->_persistent;
}

}  // namespace engine
