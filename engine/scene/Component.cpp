// SPDX-License-Identifier: MIT
#include "engine/scene/Component.h"

#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace engine {

// Passes a component's requests on to its node, its scene and the scene's scheduler, naming itself
// as the owner of delayed calls and tasks. All of it goes through _node, which is still null while
// the constructor runs, so these methods can be used only once the component is on a node.
Scene& Component::GetScene() const { return _node->GetScene(); }
Transform& Component::GetTransform() const { return _node->GetTransform(); }

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    // Stored before the call because RefreshLive receives only the component, not the new value.
    _enabled = enabled;
    GetScene().RefreshLive(*this);
}

void Component::Destroy() {
    if (_destroying) return;
    GetScene().QueueDestroy(*this);
}

void Component::Invoke(std::string_view name, std::function<void()> operation, float delaySeconds) {
    GetScene().GetScheduler().Invoke(*this, name, std::move(operation), delaySeconds);
}

void Component::CancelInvoke(std::string_view name) { GetScene().GetScheduler().Cancel(*this, name); }
void Component::CancelInvoke() { GetScene().GetScheduler().CancelAll(*this); }
bool Component::IsInvoking(std::string_view name) const {
    return GetScene().GetScheduler().IsInvoking(*this, name);
}

void Component::StartTask(Task task) { GetScene().GetScheduler().Start(*this, std::move(task)); }
void Component::StopAllTasks() { GetScene().GetScheduler().StopTasks(*this); }

}  // namespace engine
