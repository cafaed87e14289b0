// SPDX-License-Identifier: MIT
#pragma once
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"

namespace game {

// The component of kind T on the same node as `owner` (its rigid body, its audio source). A node without one
// ends the caller's step as an empty scene reference does, naming `what` (a string literal) in the log.
template <class T>
T& OwnComponent(const engine::Component& owner, const char* what) {
    T* found = owner.GetNode().GetComponent<T>();
    if (!found) throw engine::MissingReference(what);
    return *found;
}

}  // namespace game
