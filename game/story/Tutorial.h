// SPDX-License-Identifier: MIT
#pragma once
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/flow/Task.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldTable.h"
#include "engine/ui/UiRect.h"
#include "game/objects/ActionObject.h"
#include "game/player/Box.h"

namespace game {

// The story house's first-visit guide, once per device. It shows the first instruction with a mark over the
// flower pot; once the cat has acted on the pot, the second instruction with the mark over a hiding box; once
// the cat hides in any box it is over for good: "TutorialComplete" is written to the store and flushed at
// once. Until then the granny stands and the rival idles. A device that finished it sees nothing of it, and
// tutorialCollider (content that exists only while the tutorial runs) is switched off.
//
// The mark (a ring on its target, an arrow to the right pointing at it) hangs from the bottom-left corner of
// a parent that fills the screen, so its position reads as screen pixels over the canvas's scale. It stays
// between 2 % and 69.3 % of the screen's width (room for the arrow) and between 5 % and 67 % of its height
// (clear of the tally), and goes to the right bound when the target is beside or behind the camera; the
// depth of the target's screen point is not looked at.
//
// Scene keys: "hintText1", "hintText2" (node paths: the pot step's and the box step's instruction, hidden at
// first), "hintMark" (UiRect path: the mark, hidden at first), "flowerPot" (ActionObject path), "box" (Box
// path: only its position is used), "tutorialCollider" (node path). Run-time state: tutorialActive,
// tutorialStage, tutorialComplete.
class Tutorial final : public engine::Component {
public:
    static constexpr const char* kCompleteKey = "TutorialComplete";
    static inline Tutorial* Instance = nullptr;  // the house's tutorial, set at creation

    engine::Ref<engine::Node> hintText1;         // the pot step's instruction
    engine::Ref<engine::Node> hintText2;         // the box step's instruction
    engine::Ref<engine::UiRect> hintMark;        // the on-screen mark over the current target
    engine::Ref<ActionObject> flowerPot;         // the first target: done once activated
    engine::Ref<Box> box;                        // the second target's position; any box ends the step
    engine::Ref<engine::Node> tutorialCollider;  // exists only while the tutorial runs

    bool tutorialActive = false;    // from the first step on; never set back
    int tutorialStage = 0;          // 0: the pot step, 1: the box step, 2: done
    bool tutorialComplete = false;  // over now, or done on an earlier visit

    // The guide itself, a frame-spanning task started when the scene starts on a device that lacks the key.
    engine::Task StartTutorial();
    // Puts the mark over a point of the house, by the screen-fraction bounds above.
    void PlaceTheMark(engine::Vec3 worldPosition);

    // Whether the granny and the rival may go about the house: the house has no tutorial, or it is over (in
    // this visit, or on an earlier one: the store holds the key).
    static bool IsComplete();

    static const engine::FieldTable& Fields();

protected:
    void OnCreate() override;
    void OnDestroy() override;
    void OnStart() override;
    void OnLateUpdate() override;
};

// The tutorial mark's place for the target's screen point `screenPoint`, in pixels of a `screen`-sized
// screen: clamped into the bounds above, and at the right bound when `besideOrBehind`.
engine::Vec2 TutorialMarkPoint(engine::Vec2 screenPoint, engine::Vec2 screen, bool besideOrBehind);

// Whether a point is 90 degrees or more off the camera's forward direction (beside or behind it). A forward
// direction or offset too short to measure an angle by counts as in front.
bool BesideOrBehind(engine::Vec3 forward, engine::Vec3 cameraPosition, engine::Vec3 point);

}  // namespace game
