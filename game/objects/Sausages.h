// SPDX-License-Identifier: MIT
#pragma once
#include "game/objects/ActionObject.h"

namespace game {

// The bunch of sausages hanging in the kitchen. Acting once knocks it down: every rigid body of the bunch
// gets a push along the world forward axis, the granny looks at once, and the single sausages below it can be
// eaten from then on. Acting on a knocked-down bunch does nothing.
class Sausages final : public ActionObject {
public:
    static constexpr float kKnockImpulse = 3.0f;  // N s along world forward, per body

    void ActWithObject() override;

    static const engine::FieldTable& Fields();
};

}  // namespace game
