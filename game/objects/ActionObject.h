// SPDX-License-Identifier: MIT
#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/FieldTable.h"

namespace game {

// Base of every household object the cat can act on. It sits on the node whose collider takes the cat's taps;
// its position is that node's. Acting has two ways in: a tap on the object (whatever `activated` says) and
// the action prompt (only while `activated` is false). Each kind decides what acting while activated does.
class ActionObject : public engine::Component {
public:
    bool activated = false;  // true while the object is not on offer; each kind sets it by its own rule

    // Performs the object's action.
    virtual void ActWithObject() = 0;

    // Fields and the "ActWithObject" operation, which every kind's table inherits.
    static const engine::FieldTable& Fields();
};

}  // namespace game
