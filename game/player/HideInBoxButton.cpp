// SPDX-License-Identifier: MIT
#include "game/player/HideInBoxButton.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/Audio.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "game/player/CameraManager.h"
#include "game/player/CatPlayer.h"
#include "game/player/FirstPersonController.h"
#include "game/services/ReviewRequestManager.h"

namespace game {

namespace {
engine::Camera& MainCamera() {
    engine::Camera* camera = engine::Camera::Main();
    if (!camera) throw engine::MissingReference("Camera.Main");
    return *camera;
}

CameraManager& Cameras() {
    if (!CameraManager::Instance) throw engine::MissingReference("CameraManager.Instance");
    return *CameraManager::Instance;
}

engine::Transform& CatBody() {
    if (!FirstPersonController::Instance) throw engine::MissingReference("FirstPersonController.Instance");
    return FirstPersonController::Instance->GetTransform();
}

// Turns `body` about the vertical axis to the horizontal direction `camera` looks in, with no pitch or roll.
// A camera looking straight up or down has no such direction: the body keeps its heading, levelled.
void TakeHeadingOf(const engine::Transform& camera, engine::Transform& body) {
    for (const engine::Vec3 forward : {camera.Forward(), body.Forward()}) {
        const engine::Vec3 heading{forward.x, 0.0f, forward.z};
        if (glm::dot(heading, heading) < 1e-8f) continue;
        body.SetRotation(engine::LookRotation(glm::normalize(heading)));
        return;
    }
}

bool CatIsInBox() {
    engine::Ref<CatPlayer> cat = CatPlayer::Instance;
    cat.SetFieldName("CatPlayer.Instance");
    return cat->InBox();
}
}  // namespace

const engine::FieldTable& HideInBoxButton::Fields() {
    static const engine::FieldTable table =
        engine::FieldTable::Of<HideInBoxButton>()
            .State("image", &HideInBoxButton::image)
            .Config("getOutOfBoxButton", &HideInBoxButton::getOutOfBoxButton)
            .Config("boxIn", &HideInBoxButton::boxIn)
            .Config("boxOut", &HideInBoxButton::boxOut)
            .State("lastCheckTime", &HideInBoxButton::lastCheckTime)
            .State("foundedBox", &HideInBoxButton::foundedBox)
            .Operation("HideInBox", &HideInBoxButton::HideInBox)
            .Operation("GetOutOfBox", &HideInBoxButton::GetOutOfBox)
            .Build();
    return table;
}

void HideInBoxButton::OnStart() {
    image = GetComponent<engine::UiImage>();
    image.SetFieldName("image");
    _rect = GetComponent<engine::UiRect>();
    _rect.SetFieldName("_rect");
}

void HideInBoxButton::OnUpdate() {
    CheckForObject();
    if (Box* box = foundedBox.Get()) PlaceTheButton(box->GetTransform().Position());
}

void HideInBoxButton::CheckForObject() {
    const double now = engine::Time::Now();
    if (!(now - lastCheckTime > kSearchInterval)) return;
    if (CatIsInBox()) {
        image->SetEnabled(false);
        return;
    }
    lastCheckTime = now;
    const engine::Vec3 eyes = MainCamera().GetTransform().Position();
    for (Box* box : GetScene().FindAll<Box>()) {
        if (!box->IsEnabled()) continue;
        if (glm::distance(box->GetTransform().Position(), eyes) > kReach) continue;
        foundedBox = box;
        image->SetEnabled(true);
        return;
    }
    image->SetEnabled(false);
}

void HideInBoxButton::PlaceTheButton(engine::Vec3 worldPosition) {
    const engine::Vec3 screen = MainCamera().WorldToScreenPoint(worldPosition);
    // A point behind the camera has no place on the screen; the button stays where it was.
    if (screen.z < 0.0f) return;
    engine::UiRect& rect = *_rect;
    engine::UiRect* parent = rect.Parent();
    if (!parent) throw engine::MissingReference("_rect (parent rectangle)");
    const engine::Canvas* canvas = rect.GetCanvas();
    engine::Vec2 local{0.0f};
    parent->ScreenPointToLocalPoint({screen.x, screen.y}, canvas ? canvas->ConversionCamera() : nullptr,
                                    local);
    // Kept wholly inside the parent, so a box at the edge of the view can still be pressed.
    const float halfFreeX = std::max(0.0f, (parent->Width() - rect.Width()) / 2.0f);
    const float halfFreeY = std::max(0.0f, (parent->Height() - rect.Height()) / 2.0f);
    rect.anchoredPosition = {std::clamp(local.x, -halfFreeX, halfFreeX),
                             std::clamp(local.y, -halfFreeY, halfFreeY)};
}

void HideInBoxButton::HideInBox() {
    Box* box = foundedBox.Get();
    if (!box) return;
    engine::Transform& body = CatBody();
    const engine::Vec3 boxPosition = box->GetTransform().Position();
    body.SetPosition({boxPosition.x, body.Position().y, boxPosition.z});
    box->HideInBox(true);
    getOutOfBoxButton->SetActive(true);
    engine::Audio::PlayClipAtPoint(GetScene(), boxIn, boxPosition);
    CameraManager& cameras = Cameras();
    cameras.cameraBrain->defaultBlend = kBlendIn;
    cameras.SetCamera(box->boxNumber);
}

bool HideInBoxButton::PassReviewGate() {
    ReviewRequestManager* review = ReviewRequestManager::Instance;
    if (!review) return true;
    if (review->HasShownReviewRequest("android") || review->HasShownReviewRequest("iphone")) return true;
    if (review->HasRequestFailed()) return true;
    review->StartTask(review->ShowRatePopUp());
    return false;
}

void HideInBoxButton::GetOutOfBox() {
    Box* box = foundedBox.Get();
    if (!box) return;
    if (!PassReviewGate()) return;
    box->HideInBox(false);
    getOutOfBoxButton->SetActive(false);
    engine::Audio::PlayClipAtPoint(GetScene(), boxOut, box->GetTransform().Position());
    CameraManager& cameras = Cameras();
    cameras.cameraBrain->defaultBlend = 0.0f;
    cameras.SetCamera(kFollowCamera, 0.0f);

    TakeHeadingOf(cameras.GetCameraTransform(kHeadingCamera), CatBody());
}

}  // namespace game
