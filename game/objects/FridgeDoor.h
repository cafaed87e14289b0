// SPDX-License-Identifier: MIT
#pragma once
#include "engine/flow/Tween.h"
#include "game/objects/ActionObject.h"

namespace game {

// The fridge door, turning about its own origin: each act opens a closed door or closes an open one with a
// 0.5 s turn to an absolute world yaw (170 degrees open, 0 closed; the fridge is placed so that its closed
// door faces yaw 0). It is always on offer.
class FridgeDoor final : public ActionObject {
public:
    static constexpr float kTurnTime = 0.5f;   // seconds of a turn
    static constexpr float kOpenYaw = 170.0f;  // world yaw of the open door, degrees

    bool opened = false;  // the door is open or opening

    void ActWithObject() override;

    static const engine::FieldTable& Fields();

private:
    engine::TweenHandle _turn;  // the turn under way, replaced by the next act
};

}  // namespace game
