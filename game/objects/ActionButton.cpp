// SPDX-License-Identifier: MIT
#include "game/objects/ActionButton.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"

namespace game {

namespace {
engine::Camera& MainCamera() {
    engine::Camera* camera = engine::Camera::Main();
    if (!camera) throw engine::MissingReference("Camera.Main");
    return *camera;
}

// A clamp that raises a value below the lower bound first, else lowers one above the upper bound.
float ClampLowFirst(float value, float low, float high) {
    if (value < low) return low;
    if (value > high) return high;
    return value;
}

float AngleDegrees(engine::Vec3 a, engine::Vec3 b) {
    const float lengths = std::sqrt(glm::dot(a, a) * glm::dot(b, b));
    if (lengths < 1e-15f) return 0.0f;
    const float cosine = std::fmax(-1.0f, std::fmin(1.0f, glm::dot(a, b) / lengths));
    return std::acos(cosine) * engine::kRad2Deg;
}
}  // namespace

const engine::FieldTable& ActionButton::Fields() {
    static const engine::FieldTable table = engine::FieldTable::Of<ActionButton>()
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
    if (ActionObject* found = foundedActionObject.Get()) PlaceTheButton(found->GetTransform().Position());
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
    const engine::Vec3 eyes = MainCamera().GetTransform().Position();
    for (ActionObject* object : GetScene().FindAll<ActionObject>()) {
        if (!object->IsEnabled()) continue;
        if (glm::distance(object->GetTransform().Position(), eyes) > kReach) continue;
        foundedActionObject = object;
        if (!object->activated) {
            image->SetEnabled(true);
            return;
        }
    }
    image->SetEnabled(false);
}

void ActionButton::PlaceTheButton(engine::Vec3 foundedActionObjectPosition) {
    const engine::Camera& camera = MainCamera();
    const engine::Vec3 screen = camera.WorldToScreenPoint(foundedActionObjectPosition);
    if (screen.z < 0.0f) {
        image->SetEnabled(false);
        return;
    }
    engine::UiRect& rect = *_rectTransform;
    engine::UiRect* parent = rect.Parent();
    if (!parent) throw engine::MissingReference("_rectTransform (parent rectangle)");
    const engine::Canvas* canvas = rect.GetCanvas();
    const engine::Camera* canvasCamera = canvas ? canvas->ConversionCamera() : nullptr;
    engine::Vec2 local{0.0f};
    parent->ScreenPointToLocalPoint({screen.x, screen.y}, canvasCamera, local);

    const float w = rect.Width();
    const float h = rect.Height();
    const float parentWidth = parent->Width();
    const float parentHeight = parent->Height();
    local.x = ClampLowFirst(local.x, w / 2.0f - parentWidth / 2.0f, parentWidth / 2.0f - w / 2.0f);
    local.y = ClampLowFirst(local.y, h / 2.0f - parentHeight / 2.0f, parentHeight / 2.0f - h / 2.0f);

    const engine::Vec3 eyes = camera.GetTransform().Position();
    if (AngleDegrees(camera.GetTransform().Forward(), foundedActionObjectPosition - eyes) >= 90.0f) {
        local.x = parentWidth / 2.0f - w / 2.0f;
    }
    rect.anchoredPosition = local;
}

}  // namespace game
