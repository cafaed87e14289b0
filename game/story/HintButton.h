// SPDX-License-Identifier: MIT
#pragma once
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldTable.h"
#include "engine/ui/UiRect.h"
#include "game/objects/ActionObject.h"

namespace game {

// The hint button of the story house. A press asks the ad gate for a rewarded request, which is granted at
// once, and the marker then stands over one object of the list the cat has not acted on yet, chosen at
// random and never the one already marked while another is left; the press is reported as "HintUsed". The
// marker goes in the frame its object is acted on, and the whole button goes with the last object of the
// list. A press granted when no object is left (the last one acted on in the same frame) shows nothing and
// reports nothing: the button is on its way out.
//
// The marker's anchor is the centre of its parent (a rectangle over the whole screen): it keeps itself wholly
// inside the parent, a point behind the camera has its screen point negated (mirrored through the screen's
// lower-left corner, before the clamp), and a target beside or behind the camera puts it at the parent's
// right edge.
//
// Scene keys: "list" (ActionObject paths: what a hint may point at), "hint" (path of the marker's node, with
// a UiRect; hidden at first), "adIcon" (node path: the button's ad badge, hidden when the scene starts).
// Run-time state: _rectTransform, actionObject.
class HintButton final : public engine::Component {
public:
    std::vector<engine::Ref<ActionObject>> list;  // the objects a hint may point at
    engine::Ref<engine::Node> hint;               // the marker's node on the canvas
    engine::Ref<engine::Node> adIcon;             // the button's ad badge
    engine::Ref<engine::UiRect> _rectTransform;   // the marker's rectangle, taken from hint at the start
    engine::Ref<ActionObject> actionObject;  // the object the marker points at, set by each granted press

    // A press of the button: the rewarded request, the marker, then the report.
    void ShowHint();
    // Puts the marker over a point of the house, in its parent's space.
    void PlaceTheButton(engine::Vec3 foundedActionObjectPosition);

    static const engine::FieldTable& Fields();

protected:
    void OnStart() override;
    void OnLateUpdate() override;

private:
    // The granted request's choice of a new target; false when there is none to choose.
    bool PickTarget();
};

}  // namespace game
