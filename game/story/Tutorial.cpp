// SPDX-License-Identifier: MIT
#include "game/story/Tutorial.h"

#include <glm/geometric.hpp>

#include "engine/core/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "game/player/CatPlayer.h"

namespace game {

namespace {
// Teaches two steps until the store holds the completion key: act on the flower pot, then get into
// the box. OnStart either starts the StartTutorial task or, with the key present, marks the
// tutorial complete at once. The task advances tutorialStage as each wait ends, and OnLateUpdate
// reads that stage to choose the object the mark follows, placing it through PlaceTheMark and
// TutorialMarkPoint. Both placing steps rely on BesideOrBehind for targets out of view.
const engine::Camera& MainCamera() {
    const engine::Camera* camera = engine::Camera::Main();
    if (!camera) throw engine::MissingReference("main camera");
    return *camera;
}

void Show(const engine::Ref<engine::Node>& node, bool shown) {
    node->SetActive(shown);
}
}  // namespace

const engine::FieldTable& Tutorial::Fields() {
    static const engine::FieldTable table = engine::FieldTable::Of<Tutorial>()
                                                .Config("hintText1", &Tutorial::hintText1)
                                                .Config("hintText2", &Tutorial::hintText2)
                                                .Config("hintMark", &Tutorial::hintMark)
                                                .Config("flowerPot", &Tutorial::flowerPot)
                                                .Config("box", &Tutorial::box)
                                                .Config("tutorialCollider", &Tutorial::tutorialCollider)
                                                .State("tutorialActive", &Tutorial::tutorialActive)
                                                .State("tutorialStage", &Tutorial::tutorialStage)
                                                .State("tutorialComplete", &Tutorial::tutorialComplete)
                                                .Build();
    return table;
}

bool Tutorial::IsComplete() {
    // The order matters: a missing instance answers true before it could be dereferenced, so a
    // scene without a tutorial counts as complete.
    return !Instance || Instance->tutorialComplete || engine::Prefs::HasKey(kCompleteKey);
}

void Tutorial::OnCreate() {
    Instance = this;
}

void Tutorial::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void Tutorial::OnStart() {
    if (!engine::Prefs::HasKey(kCompleteKey)) {
        StartTask(StartTutorial());
        return;
    }
    // On this path tutorialActive is not set, so OnLateUpdate returns early and the mark is not
    // placed.
    tutorialCollider->SetActive(false);
    tutorialComplete = true;
}

engine::Task Tutorial::StartTutorial() {
    tutorialActive = true;
    Show(hintText1, true);
    hintMark->GetNode().SetActive(true);
    co_await engine::WaitUntil([this] { return flowerPot->activated; });

    Show(hintText1, false);
    Show(hintText2, true);
    tutorialStage = 1;
    // While there is no player cat the condition is simply false, and the task goes on waiting.
    co_await engine::WaitUntil([] { return CatPlayer::Instance && CatPlayer::Instance->InBox(); });

    // tutorialActive stays true here; it is stage 2, falling to the default case in OnLateUpdate,
    // that ends the placing of the mark.
    tutorialStage = 2;
    Show(hintText2, false);
    hintMark->GetNode().SetActive(false);
    // Written through at once: a game killed a moment later must not teach the house again.
    engine::Prefs::SetInt(kCompleteKey, 1);
    engine::Prefs::Flush();
    tutorialComplete = true;
    tutorialCollider->SetActive(false);
    co_await engine::NextFrame();
}

void Tutorial::OnLateUpdate() {
    if (!tutorialActive) return;
    switch (tutorialStage) {
        case 0:
            PlaceTheMark(flowerPot->GetTransform().Position());
            break;
        case 1:
            PlaceTheMark(box->GetTransform().Position());
            break;
        default:
            break;
    }
}

void Tutorial::PlaceTheMark(engine::Vec3 worldPosition) {
    const engine::Camera& camera = MainCamera();
    const engine::Vec3 projected = camera.WorldToScreenPoint(worldPosition);
    const engine::Transform& view = camera.GetTransform();
    const bool behind = BesideOrBehind(view.Forward(), view.Position(), worldPosition);
    const engine::Vec2 pixel =
        TutorialMarkPoint({projected.x, projected.y}, engine::Camera::ScreenSize(), behind);
    // The mark hangs from its parent's bottom-left corner: its anchored position is the pixel over the scale.
    engine::UiRect& mark = *hintMark;
    const engine::UiRect* parent = mark.Parent();
    if (!parent) throw engine::MissingReference("Tutorial.hintMark's parent rectangle");
    // Both anchors are set on every placing, so the position below is measured from the parent's
    // bottom-left corner whatever anchors the scene gave the mark.
    mark.anchorMin = mark.anchorMax = engine::Vec2{0.0f};
    // Subtracting the rectangle's minimum turns a point in the parent's space into an offset from
    // that corner: with a minimum of (-960, -540), the point (100, 50) gives (1060, 590).
    mark.anchoredPosition = parent->ScreenSpace().FromScreen(pixel) - parent->LocalRect().min;
}

// Keeps the mark within margins that scale with the screen, wider at the right and top. On a 1000
// by 1000 screen x stays within 20 to 693 and y within 50 to 670, so (900, 10) becomes (693, 50).
engine::Vec2 TutorialMarkPoint(engine::Vec2 screenPoint, engine::Vec2 screen, bool besideOrBehind) {
    const float left = 0.02f * screen.x;
    const float right = screen.x - 0.307f * screen.x;
    const float bottom = 0.05f * screen.y;
    const float top = screen.y - 0.33f * screen.y;
    engine::Vec2 at = screenPoint;
    if (at.x < left) {
        at.x = left;
    } else if (at.x > right) {
        at.x = right;
    }
    if (at.y < bottom) {
        at.y = bottom;
    } else if (at.y > top) {
        at.y = top;
    }
    // Applied last so that it replaces the clamped x while y is kept: on that same screen a point
    // at (300, 400) behind the camera goes to (693, 400).
    if (besideOrBehind) at.x = right;
    return at;
}

bool BesideOrBehind(engine::Vec3 forward, engine::Vec3 cameraPosition, engine::Vec3 point) {
    const engine::Vec3 toPoint = point - cameraPosition;
    // A point at the camera itself has no direction. Its dot product of zero would pass the test
    // below as beside, so it is answered here as in front.
    if (static_cast<double>(glm::length(forward)) * glm::length(toPoint) < 1e-15) return false;
    // Zero means exactly at right angles and counts as beside: looking along (0, 0, 1) from the
    // origin, (5, 0, 0) gives 0 and true, while (5, 0, 1) gives 1 and false.
    return glm::dot(forward, toPoint) <= 0.0f;
}

}  // namespace game
