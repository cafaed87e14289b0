// SPDX-License-Identifier: MIT
#pragma once
#include "engine/anim/Animator.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldTable.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"

namespace game {

// The mischief tally of the story: a bad mark for each cat the granny catches, shown on a bar of the play
// canvas. Each cat's icon slides from the bar's left end (no marks) to its right end (maxBadCount marks) and
// the cat with more marks is drawn on top. A count that reaches maxBadCount ends the story; the cut-scene
// director decides that by reading the counts. The tally also shows the granny's mood: the story granny sets
// "GoodMood" on grannyAnimator through it every frame. Debug keys: G adds a mark to the ginger cat, B to the
// black cat.
class BadsCount final : public engine::Component {
public:
    static inline BadsCount* Instance = nullptr;  // the scene's tally, set at creation

    engine::Ref<engine::Animator> grannyAnimator;  // shows her mood through "GoodMood"
    int badCountGingerCat = 0;                     // marks of the player's ginger cat
    int badCountBlackCat = 0;                      // marks of the rival black cat
    // The cats' icons: siblings under one parent, each with its UiRect.
    engine::Ref<engine::UiImage> gingerCatImage;  // the ginger cat's icon
    engine::Ref<engine::UiImage> blackCatImage;   // the black cat's icon
    float leftXPos = 0.0f;                        // the bar's start, x in the icons' parent
    float rightXPos = 0.0f;                       // the bar's end, x in the icons' parent
    float maxBadCount = 0.0f;  // positive: marks that end the story; an icon is at the end there
    engine::Ref<engine::UiRect> gingerCatRectTransform;  // the ginger icon's rectangle, taken at creation
    engine::Ref<engine::UiRect> blackCatRectTransform;   // the black icon's rectangle, taken at creation

    // One more mark for the cat, and its icon moves along the bar.
    void AddBadCountGinger();
    void AddBadCountBlackCat();
    // The cat with more marks is drawn on top; a tie leaves the order as it is.
    void ReorderCatImages();
    void MakeGrannyMoodGood();
    void MakeGrannyMoodBad();

    // Where an icon with `count` marks stands on the bar (x in the icons' parent).
    float IconX(int count) const;

    static const engine::FieldTable& Fields();

protected:
    void OnCreate() override;
    void OnDestroy() override {
        if (Instance == this) Instance = nullptr;
    }
    void OnUpdate() override;

private:
    void Place(const engine::Ref<engine::UiRect>& icon, int count);
};

}  // namespace game
