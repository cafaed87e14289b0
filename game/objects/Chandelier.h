// SPDX-License-Identifier: MIT
#pragma once
#include "engine/core/Ref.h"
#include "engine/physics/RigidBody.h"
#include "game/objects/ActionObject.h"

namespace game {

// The chandelier the cat drops. It hangs with its falling body kinematic; acting once releases that body to
// fall under gravity and reports the mischief. The crashes and the calls to the granny come from the falling
// body's own component at each contact. Acting on a released chandelier does nothing.
class Chandelier final : public ActionObject {
public:
    engine::Ref<engine::RigidBody> _rigidbody;  // the falling body, kinematic until released
    bool sandbox = false;                       // the sandbox: no rival to tell

    void ActWithObject() override;

    static const engine::FieldTable& Fields();
};

}  // namespace game
