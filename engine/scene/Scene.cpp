// SPDX-License-Identifier: MIT
#include "engine/scene/Scene.h"

#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

// Drives component lifecycles, systems and deferred destruction for one object tree. A registered
// component goes through RefreshLive, the one place that decides whether it is live and sends
// OnCreate, OnEnable and, short of destruction, OnDisable; during a load that waits for EndLoad.
// The frame methods then walk the component lists and run hooks through Call, so a missing
// reference ends only that hook. Destroying marks objects at once but leaves them in memory until
// FlushDestroyed delivers the last hooks and frees them, so pointers stay usable within the
// frame's loops.
Scene::Scene() = default;

Scene::~Scene() {
    // Done in the destructor body, while the scheduler, tweens and systems still exist for the
    // OnDisable and OnDestroy hooks this runs.
    Clear();
}

void Scene::SetIdentity(std::string name, int buildIndex) {
    _name = std::move(name);
    _buildIndex = buildIndex;
}

Node& Scene::CreateNode(std::string name, Node* parent) {
    auto node = std::make_unique<Node>(*this, std::move(name), NextSequence());
    Node& ref = *node;
    _nodes.push_back(std::move(node));
    if (parent) {
        ref._parent = parent;
        parent->_children.push_back(&ref);
        // A node made under an inactive parent must start inactive, or components added to it
        // would go live at once.
        ref._activeInHierarchy = parent->_activeInHierarchy;
    } else {
        _roots.push_back(&ref);
    }
    return ref;
}

Node* Scene::Find(std::string_view path) const {
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    if (path.empty()) return nullptr;
    const std::size_t slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    const std::string_view rest =
        slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    for (Node* root : _roots) {
        if (root->_destroying || root->_name != rootName) continue;
        // Several roots may share a name, so a failed descent moves on to the next one.
        // "/Root/Child" splits into "Root" and "Child"; for "/Root" the rest is empty and
        // FindChild returns the root.
        if (Node* found = root->FindChild(rest)) return found;
    }
    return nullptr;
}

std::vector<Node*> Scene::AllNodes() const {
    std::vector<Node*> nodes;
    nodes.reserve(_nodes.size());
    for (const auto& node : _nodes) nodes.push_back(node.get());
    return nodes;
}

void Scene::Register(Component& component) {
    component._sequence = NextSequence();
    _components.push_back(&component);
    if (component._lateFirst) _lateFirst.push_back(&component);
    if (_loading) {
        _pendingCreate.push_back(&component);
    } else {
        RefreshLive(component);
    }
}

void Scene::RefreshLive(Component& c) {
    const bool awaitingLoad = _loading && !c._created;
    // All conditions must hold together, so callers change one flag and call this again; if the
    // result matches the current state, nothing runs.
    const bool wanted = c._enabled && c._node->_activeInHierarchy && !c._destroying && !awaitingLoad;
    if (wanted == c._live) return;
    if (wanted) {
        // Set before the hooks run, so a nested call for the same component sees it as live and
        // can switch it off again.
        c._live = true;
        if (!c._created) {
            c._created = true;
            Call(c, "OnCreate", [&] { c.OnCreate(); });
            if (!c._live) return;  // OnCreate disabled or destroyed it
        }
        // Set before OnEnable, so a component switched off inside that hook still gets the
        // matching OnDisable.
        c._enableDelivered = true;
        Call(c, "OnEnable", [&] { c.OnEnable(); });
    } else {
        c._live = false;
        // A component being destroyed keeps the flag, and DeliverDisableAndDestroy sends its
        // OnDisable later.
        if (c._enableDelivered && !c._destroying) {
            c._enableDelivered = false;
            Call(c, "OnDisable", [&] { c.OnDisable(); });
        }
        // Tasks stop when their node is deactivated, not when the component is merely disabled.
        if (!c._node->_activeInHierarchy) _scheduler.StopTasks(c);
    }
}

void Scene::BeginLoad() {
    _loading = true;
}

void Scene::EndLoad() {
    // Cleared first, because RefreshLive refuses uncreated components while loading. Components
    // added by the hooks below therefore go live directly instead of joining the pending list.
    _loading = false;
    std::vector<Component*> pending = std::move(_pendingCreate);
    // A moved-from vector has no guaranteed content, so it is emptied explicitly.
    _pendingCreate.clear();
    for (Component* c : pending) {
        if (!c->_destroying) RefreshLive(*c);
    }
    for (SceneSystem* system : _systemOrder) system->OnSceneLoaded();
}

void Scene::JoinSteps(SceneSystem& system) {
    if (_runningSystems) {
        // Inserting ahead of the position RunSystems has reached would shift the list and run a
        // system twice.
        _joining.push_back(&system);
    } else {
        AddToSteps(system);
    }
}

void Scene::AddToSteps(SceneSystem& system) {
    const FrameSteps steps = system.Steps();
    ENG_ASSERT(!steps.Empty());
    for (const FrameStepInfo& info : kFrameSteps) {
        if (!steps.Has(info.step)) continue;
        auto& list = _stepSystems[static_cast<std::size_t>(info.step)];
        // Finds the first system with a greater name, which keeps the list sorted and puts equal
        // names in joining order. A "b" joining "a", "b", "c" lands just before "c".
        const auto at =
            std::upper_bound(list.begin(), list.end(), system.Name(),
                             [](std::string_view name, const SceneSystem* s) { return name < s->Name(); });
        list.insert(at, &system);
    }
}

void Scene::RunSystems(FrameStep step) {
    const auto& list = _stepSystems[static_cast<std::size_t>(step)];
    // New systems wait in _joining meanwhile, so the list only shrinks if the scene is cleared underneath.
    _runningSystems = true;
    for (std::size_t i = 0; i < list.size(); ++i) list[i]->OnFrameStep(step);
    _runningSystems = false;
    std::vector<SceneSystem*> joining = std::move(_joining);
    _joining.clear();
    for (SceneSystem* system : joining) AddToSteps(*system);
}

void Scene::DropSystems() {
    // Systems go last, after every component that used them; the newest first.
    for (auto& list : _stepSystems) list.clear();
    _joining.clear();
    while (!_systemOrder.empty()) {
        SceneSystem* system = _systemOrder.back();
        _systemOrder.pop_back();
        // The owning map has no order of its own, so _systemOrder picks the entry; erasing it
        // destroys that system before the next is taken.
        std::erase_if(_systems, [system](const auto& entry) { return entry.second.get() == system; });
    }
}

void Scene::StartAndUpdate() {
    // Components added during these loops start and update from the next frame.
    const std::size_t count = _components.size();
    // Walked by index because a hook may add components and make the vector reallocate.
    for (std::size_t i = 0; i < count; ++i) {
        Component& c = *_components[i];
        if (c._live && !c._started) {
            c._started = true;
            Call(c, "OnStart", [&] { c.OnStart(); });
        }
    }
    // A second pass, so components starting this frame have all had OnStart before the first
    // OnUpdate. One that goes live during this pass is not yet started and waits for the next
    // frame.
    for (std::size_t i = 0; i < count; ++i) {
        Component& c = *_components[i];
        if (c._live && c._started) Call(c, "OnUpdate", [&] { c.OnUpdate(); });
    }
}

void Scene::RunDelayedCallsAndTasks() {
    // The scheduler gets a wrapper rather than running operations itself, so a missing reference
    // in one is caught and reported against its owner.
    _scheduler.Run([this](Component& owner, const std::function<void()>& operation) {
        Call(owner, "a delayed call or task", operation);
    });
}

void Scene::RunTweens() {
    _tweens.Step(Time::DeltaTime());
}

void Scene::LateUpdate() {
    const std::size_t first = _lateFirst.size();
    for (std::size_t i = 0; i < first; ++i) {
        Component& c = *_lateFirst[i];
        if (c._live && c._started) Call(c, "OnLateUpdate", [&] { c.OnLateUpdate(); });
    }
    const std::size_t count = _components.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component& c = *_components[i];
        // Those in _lateFirst already had their turn above, so they are skipped here to keep it to
        // one call per frame.
        if (c._live && c._started && !c._lateFirst) Call(c, "OnLateUpdate", [&] { c.OnLateUpdate(); });
    }
}

void Scene::DispatchContact(Node& node, const Contact& contact) {
    for (Component* c : node.GetComponents<Component>()) {
        // GetComponents returned a copy, so hooks may add components meanwhile. Liveness is tested
        // just before each call because an earlier hook may have switched a later component off.
        if (c->_live) Call(*c, "OnContactBegin", [&] { c->OnContactBegin(contact); });
    }
}

void Scene::DispatchMoverHit(Node& node, const MoverHit& hit) {
    for (Component* c : node.GetComponents<Component>()) {
        if (c->_live) Call(*c, "OnMoverHit", [&] { c->OnMoverHit(hit); });
    }
}

void Scene::DispatchAnimatorIk(Node& node, int layer) {
    // Runs every frame for every animator: walk the node's own list rather than copy it. A component added
    // by a hook joins from the next pass.
    const std::size_t count = node._components.size();
    for (std::size_t i = 0; i < count && i < node._components.size(); ++i) {
        Component* c = node._components[i].get();
        if (c->_live) Call(*c, "OnAnimatorIk", [&] { c->OnAnimatorIk(layer); });
    }
}

void Scene::QueueDestroy(Node& node) {
    if (node._destroying) return;
    node._destroying = true;
    // Everything below goes too; no hook runs on any of it from now on.
    for (auto& c : node._components) {
        if (!c->_destroying) {
            c->_destroying = true;
            c->_live = false;
        }
    }
    // Children are queued before their parent, so for a node P with child C the OnDestroy hooks on
    // C run before those on P.
    for (Node* child : node._children) QueueDestroy(*child);
    _destroyNodes.push_back(&node);
}

void Scene::QueueDestroy(Component& component) {
    component._destroying = true;
    component._live = false;
    _destroyComponents.push_back(&component);
}

void Scene::DeliverDisableAndDestroy(Component& c) {
    // OnDisable goes only to components with an OnEnable still unmatched, and OnDestroy only to
    // those that had OnCreate. One that never went live gets neither.
    if (c._enableDelivered) {
        c._enableDelivered = false;
        Call(c, "OnDisable", [&] { c.OnDisable(); });
    }
    if (c._created) Call(c, "OnDestroy", [&] { c.OnDestroy(); });
    // Work tied to this component is dropped after its hooks, so anything they scheduled goes too
    // and nothing is left to call into a freed owner.
    _scheduler.CancelAll(c);
    _scheduler.StopTasks(c);
    _tweens.KillAll(c);
}

void Scene::FlushDestroyed() {
    // OnDestroy may destroy more; keep going until nothing is queued.
    while (!_destroyNodes.empty() || !_destroyComponents.empty()) {
        std::vector<Node*> nodes = std::move(_destroyNodes);
        std::vector<Component*> components = std::move(_destroyComponents);
        _destroyNodes.clear();
        _destroyComponents.clear();

        for (Component* c : components) DeliverDisableAndDestroy(*c);
        for (Node* node : nodes) {
            for (auto& c : node->_components) DeliverDisableAndDestroy(*c);
        }
        // The raw pointer lists are purged before the components are freed, because the test reads
        // each component.
        std::erase_if(_components, [](const Component* c) { return c->_destroying; });
        std::erase_if(_lateFirst, [](const Component* c) { return c->_destroying; });
        std::erase_if(_pendingCreate, [](const Component* c) { return c->_destroying; });

        // Components removed on their own, from nodes that stay.
        for (Component* c : components) {
            Node& owner = *c->_node;
            // A node that is going away frees its components itself, so only surviving owners need
            // their list edited.
            if (owner._destroying) continue;
            std::erase_if(owner._components,
                          [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
        }
        for (Node* node : nodes) {
            _tweens.KillAll(*node);
            // A dying parent takes its child list with it, so only a surviving parent has to
            // forget the node.
            if (node->_parent && !node->_parent->_destroying) {
                auto& siblings = node->_parent->_children;
                std::erase(siblings, node);
            }
        }
        std::erase_if(_roots, [](const Node* n) { return n->_destroying; });
        std::erase_if(_nodes, [](const std::unique_ptr<Node>& n) { return n->_destroying; });
    }
    _scheduler.Prune();
}

void Scene::ClearForLoad() {
    for (Node* root : std::vector<Node*>(_roots)) {
        // Testing the root is enough, as QueueDestroy takes everything below it.
        if (!root->_persistent) QueueDestroy(*root);
    }
    FlushDestroyed();
    ReportSuppressed();
    DropSystems();
}

void Scene::Clear() {
    for (Node* root : std::vector<Node*>(_roots)) QueueDestroy(*root);
    FlushDestroyed();
    DropSystems();
    _scheduler.Clear();
    _tweens.Clear();
}

void Scene::ReportMissing(const Component& component, const char* hook, const MissingReference& missing) {
    const std::string field = missing.Field()[0] ? missing.Field() : "(a reference made in code)";
    // The key joins the component's sequence number and the field, such as "12/target", so two
    // components of one type each get their own first warning.
    const std::string key = std::to_string(component.Sequence()) + "/" + field;
    if (!_missingReported.insert(key).second) {
        ++_suppressedMissing;
        // Repeats are grouped by type and field instead. If one component fails four times on a
        // field, that gives one warning and a count of 3.
        ++_suppressedBy[std::string(component.TypeName()) + "." + field];
        return;
    }
    Log::Warning(std::string("scene: missing reference: ") + component.TypeName() + " on " +
                 component.GetNode().Path() + ": field '" + field + "' is empty (" + hook + " ended there)");
}

void Scene::ReportSuppressed() {
    for (const auto& [what, count] : _suppressedBy) {
        Log::Info("scene: " + what + " was missing " + std::to_string(count) + " more time(s) in " + _name);
    }
    _suppressedBy.clear();
    _suppressedMissing = 0;
    // Forgetting the keys lets a persistent component warn again after the next load.
    _missingReported.clear();
}

}  // namespace engine
