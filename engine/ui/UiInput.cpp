// SPDX-License-Identifier: MIT
#include "engine/ui/UiInput.h"

#include "engine/core/Input.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiControl.h"
#include "engine/ui/UiGraphic.h"

namespace engine {

// Runs the frame's touch input: it settles which control owns each new touch, then lets the live
// readers read the frame. That order matters, because a reader asking OwnerOf must already find
// this frame's touches assigned. Ownership and the pointer queries share ControlAt, so they agree
// on what a touch would reach.
void UiInput::OnFrameStep(FrameStep /*step*/) {
    AssignTouches();
    for (InputReader* reader : _scene.FindAll<InputReader>()) {
        if (reader->IsLive()) _scene.Call(*reader, "OnInputFrame", [&] { reader->OnInputFrame(); });
    }
}

void UiInput::AssignTouches() {
    const Input& input = Input::Current();
    std::erase_if(_owners, [&](const auto& entry) { return input.FindTouch(entry.first) == nullptr; });
    for (const Touch& touch : input.Touches()) {
        if (touch.phase != TouchPhase::Began) continue;
        UiControl* control = ControlAt(touch.position);
        if (control) {
            _owners[touch.id] = control;
        } else {
            // Clears any entry left under the same id, so a touch that began on no control cannot
            // inherit an owner.
            _owners.erase(touch.id);
        }
    }
}

UiControl* UiInput::ControlAt(Vec2 screenPoint) const {
    UiControl* zone = nullptr;
    for (const UiHit& hit : RaycastAll(_scene, screenPoint)) {
        UiControl* control = hit.graphic->GetNode().GetComponentInParent<UiControl>();
        if (control && !control->IsLive()) control = nullptr;
        // A graphic of no control covers what lies under it.
        if (!control) break;
        // A control that is not interactable lets the touch through to what lies below.
        if (!control->interactable) continue;
        if (!control->IsTouchZone()) return control;
        // Remembers the topmost touch zone but keeps looking, since an ordinary control beneath it
        // wins.
        if (!zone) zone = control;
    }
    return zone;
}

bool UiInput::IsOverControl(Vec2 screenPoint, bool includeTouchZones) const {
    const UiControl* control = ControlAt(screenPoint);
    return control && (includeTouchZones || !control->IsTouchZone());
}

bool UiInput::IsOverPanel(Vec2 screenPoint) const {
    const std::vector<UiHit> hits = RaycastAll(_scene, screenPoint);
    if (hits.empty()) return false;
    const UiControl* control = hits.front().graphic->GetNode().GetComponentInParent<UiControl>();
    return !control || !control->IsLive();
}

UiControl* UiInput::OwnerOf(int id) const {
    const auto it = _owners.find(id);
    return it == _owners.end() ? nullptr : it->second.Get();
}

}  // namespace engine
