// SPDX-License-Identifier: MIT
#pragma once
#include "engine/scene/Node.h"

namespace game {

// The creation rule of the game's long-lived services: the first one takes `instance` and its node survives
// every scene load; a later duplicate destroys its own node. Returns true for the one that holds the role.
template <class T>
bool ClaimLongLivedInstance(T*& instance, T& self) {
    if (instance && instance != &self) {
        self.GetNode().Destroy();
        return false;
    }
    instance = &self;
    self.GetNode().MarkPersistent();
    return true;
}

}  // namespace game
