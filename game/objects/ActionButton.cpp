// SPDX-License-Identifier: MIT
#include "game/objects/ActionButton.h"

#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "game/player/CatSight.h"

namespace game {

namespace {
engine::Camera& MainCamera() {
    engine::Camera* camera = engine::Camera::Main();
    if (!camera) throw engine::MissingReference("Camera.Main");
    return *camera;
}
}  // namespace

const engine::FieldTable& ActionButton::Fields() {
    static const engine::FieldTable table =
        engine::FieldTable::Of<ActionButton>()
            .State("image", &ActionButton::image)
            .State("_rectTransform", &ActionButton::_rectTransform)
            .State("lastCheckTime", &ActionButton::lastCheckTime)
            .State("foundedActionObject", &ActionButton::foundedActionObject)
            .Operation("Act", &ActionButton::Act)
            .Operation("ActWhenShown", &ActionButton::ActWhenShown)
            .Build();
    return table;
}

void ActionButton::OnStart() {
    image = GetComponent<engine::UiImage>();
    _rectTransform = GetComponent<engine::UiRect>();
    image.SetFieldName("image");
    _rectTransform.SetFieldName("_rectTransform");
}

void ActionButton::OnUpdate() {
    CheckForObject();
    if (ActionObject* found = foundedActionObject.Get()) PlaceTheButton(*found);
}

void ActionButton::Act() {
    if (ActionObject* found = foundedActionObject.Get()) found->ActWithObject();
}

void ActionButton::ActWhenShown() {
    if (image->IsEnabled()) Act();
}

void ActionButton::CheckForObject() {
    const double now = engine::Time::Now();
    if (!(now - lastCheckTime > kScanInterval)) return;
    lastCheckTime = now;
    const engine::Camera& camera = MainCamera();
    const engine::Vec3 eyes = camera.GetTransform().Position();
    const CatSight sight(camera);
    for (ActionObject* object : GetScene().FindAll<ActionObject>()) {
        if (!object->IsEnabled()) continue;
        if (glm::distance(object->GetTransform().Position(), eyes) > kReach) continue;
        // What the cat cannot see (behind it, outside the view, behind a wall) is not on offer: the prompt
        // goes to the next object the player can see.
        if (!sight.Sees(object->GetNode())) continue;
        foundedActionObject = object;
        if (!object->activated) {
            image->SetEnabled(true);
            return;
        }
    }
    image->SetEnabled(false);
}

void ActionButton::PlaceTheButton(const ActionObject& object) {
    // Out of the view the object is no longer on offer; the next scan finds it again once it is back.
    if (!CatSight(MainCamera()).PlaceBeside(*_rectTransform, object.GetNode())) image->SetEnabled(false);
}

}  // namespace game
