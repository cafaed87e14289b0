// SPDX-License-Identifier: MIT
#pragma once
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldTable.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "game/objects/ActionObject.h"

namespace game {

// The action prompt: a paw button shown beside an action object within reach of the cat's eyes that is on
// offer, following it across the screen, and acting on it when pressed. Every 0.3 s it scans the action
// objects in listing order and stands for the first on offer within 3 units of the main camera that the cat
// can see (in the view and not behind a wall or furniture, CatSight). Every frame it places itself beside
// that object, wholly inside its parent rectangle and clear of the on-screen controls, and hides when the
// object leaves the view. Its image's enabled state is its visibility (and whether it can be pressed).
//
// The image and rectangle are the node's own. Bind the button's click to "Act"; the desktop's act key to
// "ActWhenShown".
class ActionButton final : public engine::Component {
public:
    static constexpr float kScanInterval = 0.3f;  // seconds between scans (a scan needs more than this)
    static constexpr float kReach = 3.0f;  // farthest object on offer from the camera, units (inclusive)

    engine::Ref<engine::UiImage> image;             // the prompt's image: enabled is visible and pressable
    engine::Ref<engine::UiRect> _rectTransform;     // the prompt's rectangle, placed inside its parent's
    double lastCheckTime = 0.0;                     // game time of the last scan, seconds
    engine::Ref<ActionObject> foundedActionObject;  // the object the prompt stands for; kept between scans

    static const engine::FieldTable& Fields();

    // The press: acts on the object the prompt stands for (nothing without one).
    void Act();
    // The desktop's act key: a press of the prompt, so only while it is shown.
    void ActWhenShown();
    // The throttled scan for the first action object on offer within reach that the cat can see.
    void CheckForObject();
    // Puts the prompt beside the object, inside its parent and clear of the controls, or hides it when the
    // object is out of the view.
    void PlaceTheButton(const ActionObject& object);

protected:
    void OnStart() override;
    void OnUpdate() override;
};

}  // namespace game
