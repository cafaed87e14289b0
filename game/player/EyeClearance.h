// SPDX-License-Identifier: MIT
#pragma once
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldTable.h"

namespace game {

// Keeps the cat's eyes out of the granny's body. Standing, only her head can be touched, so the cat passes
// through the rest of her; a jump at her chest or shoulder would put the camera inside her. Every frame,
// once her pose and the cat's look are set, the eyes are put back where they rest on the cat and, when that
// spot is within `clearance` of one of her body's collider shapes (on or off), drawn back toward the middle
// of the cat's capsule to the first spot clear of all of them; when none is, pushed out of her the shortest
// way. Without a granny in the scene the eyes stay where they rest.
//
// Scene keys:
//   "eyes"       node, the camera's follow target on the cat (its local position is what is moved), required
//   "clearance"  units kept between the eyes and her body, default 0.03 (the near plane's corners and a
//   margin)
// Run-time state: drawnBack (units the eyes were moved this frame).
class EyeClearance final : public engine::Component {
public:
    engine::Ref<engine::Node> eyes;  // the camera's follow target
    float clearance = 0.03f;         // units
    float drawnBack = 0.0f;          // this frame's move, units; run-time state

    static const engine::FieldTable& Fields();

protected:
    void OnStart() override;
    void OnLateUpdate() override;

private:
    engine::Vec3 _rest{0.0f};  // the eyes' local position on the cat
};

}  // namespace game
