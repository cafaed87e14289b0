// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace engine {

class Node;
class Scene;
class Transform;
class Task;
struct Contact;
struct MoverHit;

// Base of every component. A component lives on one node; the scene calls its hooks at fixed moments of the
// frame, and only while the component is enabled and its node is active in the hierarchy ("live").
//
// The contract, in the order of a component's life:
//  1. The constructor sets the defaults of the configuration fields. It looks nothing up.
//  2. OnCreate() the first time the component is live: for scene content, after the whole scene is created
//     and its references resolved. Singletons set their Instance here.
//  3. OnEnable() right after OnCreate(), and again each time the component becomes live.
//  4. OnStart() once, before the component's first OnUpdate() ("when its scene starts").
//  5. OnUpdate() once a frame; OnLateUpdate() once every update of the frame has run. A component that turns
//     raw input into what others apply in their own OnLateUpdate (the touch look) calls LateUpdateFirst() in
//     its constructor: its OnLateUpdate runs before every other one, so the input takes effect in its frame.
//  6. OnContactBegin() after a physics step, when a collider of this node starts touching another. Bullet is
//     not running at that point: the world may be changed freely.
//  7. OnMoverHit() for each collider a character move of this node touches, during the move.
//  8. OnAnimatorIk() in the animation IK pass of the node's animator, after sampling, before skinning.
//  9. OnDisable() each time the component stops being live; OnDestroy() once, when it goes for good at the
//     end of the frame of its (or its node's) Destroy().
// An empty Ref used inside any hook throws MissingReference: the hook ends there, one line is logged the
// first time for that component and field, and every other component goes on.
class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    Node& GetNode() const { return *_node; }
    Scene& GetScene() const;
    Transform& GetTransform() const;
    // The registered type name ("Doorbell"), as content and --dump spell it.
    const char* TypeName() const { return _typeName; }

    bool IsEnabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    // Enabled, on an active node, not destroyed: the hooks run.
    bool IsLive() const { return _live; }
    bool HasStarted() const { return _started; }
    std::uint64_t Sequence() const { return _sequence; }

    // Removes this component at the end of the frame.
    void Destroy();
    bool IsDestroying() const { return _destroying; }

    template <class T>
    T* GetComponent() const;

    // Calls `operation` after `delaySeconds` of game time, in the Delayed calls and tasks step of a later
    // frame (a delay of 0 runs in the next frame, never inside this call). `name` lets CancelInvoke and
    // IsInvoking find it.
    void Invoke(std::string_view name, std::function<void()> operation, float delaySeconds);
    void CancelInvoke(std::string_view name);
    void CancelInvoke();
    bool IsInvoking(std::string_view name) const;

    // Runs a frame-spanning task owned by this component: it runs at once up to its first wait, then resumes
    // in the Delayed calls and tasks step of the frames its waits allow. It stops when the component or its
    // node is destroyed or deactivated, or when the component is disabled.
    void StartTask(Task task);
    void StopAllTasks();

protected:
    void LateUpdateFirst() { _lateFirst = true; }

    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnStart() {}
    virtual void OnUpdate() {}
    virtual void OnLateUpdate() {}
    virtual void OnContactBegin(const Contact& /*contact*/) {}
    virtual void OnMoverHit(const MoverHit& /*hit*/) {}
    virtual void OnAnimatorIk(int /*layer*/) {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class Scene;
    friend class Node;

    Node* _node = nullptr;
    const char* _typeName = "Component";
    std::uint64_t _sequence = 0;
    bool _enabled = true;
    bool _live = false;
    bool _created = false;
    bool _started = false;
    bool _destroying = false;
    bool _enableDelivered = false;  // OnEnable ran and OnDisable is owed
    bool _lateFirst = false;        // OnLateUpdate before every other component's
};

}  // namespace engine
