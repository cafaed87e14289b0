// SPDX-License-Identifier: MIT
#include "game/story/HintButton.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "engine/ui/Canvas.h"
#include "game/services/AdManager.h"
#include "game/services/Analytics.h"
#include "game/story/Tutorial.h"

namespace game {

namespace {
// Points a marker at an object from its list that has not been acted on. ShowHint passes the ad
// gate, PickTarget stores its choice in actionObject, and only then does the marker show;
// OnLateUpdate follows that same field to place the marker and to hide it once the object is
// activated. The order matters, because OnLateUpdate dereferences actionObject whenever the marker
// is active.
constexpr int kRedraws = 1000;  // draws that may hit the current target before it is kept after all

// A reference that no longer resolves counts as done, so a vanished object cannot keep the button
// up. An empty list is done too, as all_of is true for it.
bool AllActivated(const std::vector<engine::Ref<ActionObject>>& list) {
    return std::all_of(list.begin(), list.end(), [](const engine::Ref<ActionObject>& object) {
        const ActionObject* o = object.Get();
        return !o || o->activated;
    });
}
}  // namespace

const engine::FieldTable& HintButton::Fields() {
    static const engine::FieldTable table = engine::FieldTable::Of<HintButton>()
                                                .Config("list", &HintButton::list)
                                                .Config("hint", &HintButton::hint)
                                                .Config("adIcon", &HintButton::adIcon)
                                                .State("_rectTransform", &HintButton::_rectTransform)
                                                .State("actionObject", &HintButton::actionObject)
                                                .Operation("ShowHint", &HintButton::ShowHint)
                                                .Build();
    return table;
}

void HintButton::OnStart() {
    _rectTransform = hint->GetComponent<engine::UiRect>();
    _rectTransform.SetFieldName("HintButton.hint's rectangle");
    adIcon->SetActive(false);
}

void HintButton::OnLateUpdate() {
    if (hint->IsActiveSelf()) {
        if (actionObject->activated) hint->SetActive(false);
        PlaceTheButton(actionObject->GetTransform().Position());
    }
    if (AllActivated(list)) {
        hint->SetActive(false);
        GetNode().SetActive(false);
    }
}

void HintButton::ShowHint() {
    // The gate grants at once, inside the call; the report follows the marker, so a hint is counted only
    // once it is up.
    const auto granted = [this](bool ok) {
        // A refusal stops before PickTarget, so a marker already standing keeps its target.
        if (!ok || !PickTarget()) return;
        hint->SetActive(true);
        Analytics::Report("HintUsed");
    };
    if (AdManager::Instance) {
        AdManager::Instance->ShowRewarded(granted);
    } else {
        // Without an ad manager the press counts as granted, so hints still work.
        granted(true);
    }
}

bool HintButton::PickTarget() {
    std::vector<ActionObject*> candidates;
    for (const engine::Ref<ActionObject>& object : list) {
        if (ActionObject* o = object.Get(); o && !o->activated) candidates.push_back(o);
    }
    const auto first = engine::Random::Index(candidates.size());
    // With no candidates there is no index to use, and actionObject keeps its earlier value.
    if (!first) return false;
    ActionObject* pick = candidates[*first];
    // With a single candidate a redraw could only return the same object, so it is kept. With two
    // or more the cap guarantees that the loop ends even if the draws keep hitting the current
    // target.
    if (pick == actionObject.Get() && candidates.size() >= 2) {
        for (int draw = 0; draw < kRedraws && pick == actionObject.Get(); ++draw)
            pick = candidates[*engine::Random::Index(candidates.size())];
    }
    actionObject = pick;
    return true;
}

void HintButton::PlaceTheButton(engine::Vec3 foundedActionObjectPosition) {
    const engine::Camera* camera = engine::Camera::Main();
    if (!camera) throw engine::MissingReference("main camera");
    engine::UiRect& marker = *_rectTransform;
    const engine::UiRect* parent = marker.Parent();
    if (!parent) throw engine::MissingReference("HintButton.hint's parent rectangle");

    const engine::Vec3 p = camera->WorldToScreenPoint(foundedActionObjectPosition);
    const engine::Vec2 screenPoint = p.z < 0.0f ? engine::Vec2{-p.x, -p.y} : engine::Vec2{p.x, p.y};
    const engine::Canvas* canvas = marker.GetCanvas();
    engine::Vec2 local{0.0f};
    parent->ScreenPointToLocalPoint(screenPoint, canvas ? canvas->ConversionCamera() : nullptr, local);

    const engine::Vec2 half = engine::Vec2{marker.Width(), marker.Height()} * 0.5f;
    // The marker's centre may go as far as the parent's half size less its own. For a parent of
    // 1920 by 1080 and a marker of 200 by 100 the bound is (860, 490), so a local point (1000, 0)
    // is placed at (860, 0).
    const engine::Vec2 bound = engine::Vec2{parent->Width(), parent->Height()} * 0.5f - half;
    engine::Vec2 at = glm::clamp(local, -bound, bound);
    const engine::Transform& view = camera->GetTransform();
    // This comes after the clamp so that it overrides x alone; y keeps its clamped value, and the
    // bound already leaves room for half the marker's width.
    if (BesideOrBehind(view.Forward(), view.Position(), foundedActionObjectPosition)) at.x = bound.x;
    marker.anchoredPosition = at;
}

}  // namespace game
