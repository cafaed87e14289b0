// SPDX-License-Identifier: MIT
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UiInput.h"
#include "game/player/FirstPersonController.h"
#include "game/shell/PauseMenu.h"

namespace game {

ActionObject* FirstPersonController::TapRay(engine::Vec2 screenPoint) {
    const engine::Camera* camera = engine::Camera::Main();
    if (!camera) throw engine::MissingReference("Camera.Main");
    const engine::Ray ray = camera->ScreenPointToRay(screenPoint);
    const auto found = engine::Physics::Raycast(GetScene(), ray.origin, ray.direction, kTapReach);
    if (!found) return nullptr;
    hit = *found;
    engine::Node* node = hit.node.Get();
    return node ? node->GetComponent<ActionObject>() : nullptr;
}

void FirstPersonController::CheckForAction() {
    const engine::Input& input = engine::Input::Current();
    // Nothing in the room is tapped while play is paused, nor by a press begun before.
    if (PauseMenu::IsPaused()) {
        raycastedObj = nullptr;
        return;
    }
    // A press the system took back (focus lost, the pointer locked) is no tap, whatever comes up later.
    if (input.PointerCancelledThisFrame()) raycastedObj = nullptr;
    // A press on a panel over the screen (the mischief list, a sheet) is the panel's; the room behind it is
    // not tapped. The on-screen controls let a press through.
    const engine::UiInput* ui = GetScene().FindSystem<engine::UiInput>();
    // A press and a release in one frame are a tap: the press is taken first.
    if (input.PointerPressedThisFrame() && !(ui && ui->IsOverPanel(input.PointerPosition()))) {
        if (ActionObject* pressed = TapRay(input.PointerPosition())) {
            raycastedObj = pressed;
            tapTime = engine::Time::Now();
        }
    }
    if (input.PointerReleasedThisFrame()) {
        ActionObject* released = TapRay(input.PointerPosition());
        ActionObject* pressed = raycastedObj.Get();
        raycastedObj = nullptr;
        if (released && pressed && released == pressed && engine::Time::Now() - tapTime < kTapTime) {
            pressed->ActWithObject();
        }
    }
}

}  // namespace game
