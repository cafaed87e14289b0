// SPDX-License-Identifier: MIT
#pragma once
#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/flow/Scheduler.h"
#include "engine/flow/Tween.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneSystem.h"

namespace engine {

// The live object tree and everything that runs it: the component lists in creation order, the per-scene
// systems (physics, navigation, animation, cameras), delayed calls, tasks and tweens.
//
// There is one Scene for the application. Loading another scene clears what is not persistent (long-lived
// services survive), drops the scene systems and builds the new content into the same Scene.
class Scene {
public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return _name; }
    int BuildIndex() const { return _buildIndex; }
    void SetIdentity(std::string name, int buildIndex);

    Node& CreateNode(std::string name, Node* parent = nullptr);
    // The node at "/Root/Child" (a leading slash is optional); null when no node has that path.
    Node* Find(std::string_view path) const;
    const std::vector<Node*>& Roots() const { return _roots; }
    // Every node in creation order (including those waiting to be destroyed).
    std::vector<Node*> AllNodes() const;

    // The live-or-not components of kind T on active nodes, in creation order.
    template <class T>
    std::vector<T*> FindAll() const {
        std::vector<T*> found;
        for (Component* c : _components) {
            if (c->_destroying || !c->GetNode().IsActiveInHierarchy()) continue;
            if (auto* typed = dynamic_cast<T*>(c)) found.push_back(typed);
        }
        return found;
    }
    template <class T>
    T* FindFirst() const {
        for (Component* c : _components) {
            if (c->_destroying || !c->GetNode().IsActiveInHierarchy()) continue;
            if (auto* typed = dynamic_cast<T*>(c)) return typed;
        }
        return nullptr;
    }
    const std::vector<Component*>& AllComponents() const { return _components; }

    // The scene's system of kind T, made on first use.
    template <class T>
    T& System() {
        auto it = _systems.find(std::type_index(typeid(T)));
        if (it != _systems.end()) return static_cast<T&>(*it->second);
        auto system = std::make_unique<T>(*this);
        T& ref = *system;
        _systemOrder.push_back(system.get());
        _systems.emplace(std::type_index(typeid(T)), std::move(system));
        JoinSteps(ref);
        return ref;
    }
    template <class T>
    T* FindSystem() const {
        auto it = _systems.find(std::type_index(typeid(T)));
        return it == _systems.end() ? nullptr : static_cast<T*>(it->second.get());
    }

    // While a load is building content, new components wait; EndLoad gives them OnCreate/OnEnable in creation
    // order, once every node exists and the loader has resolved their references.
    void BeginLoad();
    void EndLoad();
    bool IsLoading() const { return _loading; }

    // The scene's parts of the frame (the engine calls them in frame order). RunSystems runs the systems that
    // take part in `step`, in the order of their names; a system made while they run joins from its next
    // step.
    void RunSystems(FrameStep step);
    // The systems that take part in `step`, in the order they run.
    const std::vector<SceneSystem*>& SystemsOf(FrameStep step) const {
        return _stepSystems[static_cast<std::size_t>(step)];
    }
    void StartAndUpdate();
    void RunDelayedCallsAndTasks();
    void RunTweens();
    void LateUpdate();
    // End of the frame: nodes and components destroyed during it go.
    void FlushDestroyed();
    // For a scene load: destroys every node that is not persistent, at once, and drops the scene systems.
    void ClearForLoad();
    // Destroys everything, persistent nodes too (the application quits).
    void Clear();

    // Runs one component hook with the missing-reference rule: a MissingReference thrown inside ends the hook
    // and is logged once for that component and field.
    template <class Fn>
    void Call(const Component& component, const char* hook, Fn&& fn) {
        try {
            fn();
        } catch (const MissingReference& missing) {
            ReportMissing(component, hook, missing);
        }
    }
    // Sends a physics contact or mover hit to the live components of `node`.
    void DispatchContact(Node& node, const Contact& contact);
    void DispatchMoverHit(Node& node, const MoverHit& hit);
    void DispatchAnimatorIk(Node& node, int layer);

    Scheduler& GetScheduler() { return _scheduler; }
    TweenRunner& Tweens() { return _tweens; }
    std::uint64_t NextSequence() { return ++_sequence; }

    // How many missing-reference lines were held back because they repeated (listed when the scene unloads).
    int SuppressedMissingReferences() const { return _suppressedMissing; }

private:
    friend class Node;
    friend class Component;

    void Register(Component& component);
    void RefreshLive(Component& component);
    void QueueDestroy(Node& node);
    void QueueDestroy(Component& component);
    void DeliverDisableAndDestroy(Component& component);
    void DestroyNow(Node& node);
    void DestroyComponentNow(Component& component);
    void ReportMissing(const Component& component, const char* hook, const MissingReference& missing);
    void ReportSuppressed();
    void JoinSteps(SceneSystem& system);
    void AddToSteps(SceneSystem& system);
    void DropSystems();

    std::string _name;
    int _buildIndex = -1;
    std::uint64_t _sequence = 0;
    bool _loading = false;
    std::vector<std::unique_ptr<Node>> _nodes;
    std::vector<Node*> _roots;
    std::vector<Component*> _components;  // creation order
    std::vector<Component*> _lateFirst;   // those whose OnLateUpdate runs first, creation order
    std::vector<Component*> _pendingCreate;
    std::vector<Node*> _destroyNodes;
    std::vector<Component*> _destroyComponents;
    std::unordered_map<std::type_index, std::unique_ptr<SceneSystem>> _systems;
    std::vector<SceneSystem*> _systemOrder;                                  // creation order
    std::array<std::vector<SceneSystem*>, kFrameSteps.size()> _stepSystems;  // per step, in running order
    std::vector<SceneSystem*> _joining;  // made while systems ran; they join when that step is over
    bool _runningSystems = false;
    Scheduler _scheduler;
    TweenRunner _tweens;
    std::unordered_set<std::string> _missingReported;
    int _suppressedMissing = 0;
    std::map<std::string, int> _suppressedBy;
};

}  // namespace engine
