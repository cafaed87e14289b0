// SPDX-License-Identifier: MIT
#include "game/story/BadsCount.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "game/shell/DebugKeys.h"

namespace game {

// Keeps one counter per cat and mirrors the pair in the icons of a bar. Adding a mark raises the
// counter, slides that cat's icon to the matching place and then reorders the icons by comparing
// both counters. The rectangles that move are looked up from the images at creation, so that has
// to happen before the first mark for an icon to follow. The granny's mood is only passed on to
// her animator.
const engine::FieldTable& BadsCount::Fields() {
    static const engine::FieldTable table =
        engine::FieldTable::Of<BadsCount>()
            .Config("grannyAnimator", &BadsCount::grannyAnimator)
            .State("badCountGingerCat", &BadsCount::badCountGingerCat)
            .State("badCountBlackCat", &BadsCount::badCountBlackCat)
            .Config("gingerCatImage", &BadsCount::gingerCatImage)
            .Config("blackCatImage", &BadsCount::blackCatImage)
            .Config("leftXPos", &BadsCount::leftXPos)
            .Config("rightXPos", &BadsCount::rightXPos)
            .Config("maxBadCount", &BadsCount::maxBadCount)
            .State("gingerCatRectTransform", &BadsCount::gingerCatRectTransform)
            .State("blackCatRectTransform", &BadsCount::blackCatRectTransform)
            .Operation("AddBadCountGinger", &BadsCount::AddBadCountGinger)
            .Operation("AddBadCountBlackCat", &BadsCount::AddBadCountBlackCat)
            .Operation("MakeGrannyMoodGood", &BadsCount::MakeGrannyMoodGood)
            .Operation("MakeGrannyMoodBad", &BadsCount::MakeGrannyMoodBad)
            .Build();
    return table;
}

void BadsCount::OnCreate() {
    Instance = this;
    // An icon left unset has no rectangle: its marks still count, and nothing moves.
    if (engine::UiImage* image = gingerCatImage.Get())
        gingerCatRectTransform = image->GetComponent<engine::UiRect>();
    if (engine::UiImage* image = blackCatImage.Get())
        blackCatRectTransform = image->GetComponent<engine::UiRect>();
    gingerCatRectTransform.SetFieldName("gingerCatRectTransform");
    blackCatRectTransform.SetFieldName("blackCatRectTransform");
    // Written as a negated comparison so that a NaN is reported too; IconX uses the same test.
    if (!(maxBadCount > 0.0f)) {
        engine::Log::Error("story: " + GetNode().Path() +
                           ": BadsCount.maxBadCount: expected a positive number, found " +
                           std::to_string(maxBadCount) + "; the icons stay at the bar's start");
    }
}

void BadsCount::OnUpdate() {
    if (DebugKeyDown("G")) AddBadCountGinger();
    if (DebugKeyDown("B")) AddBadCountBlackCat();
}

void BadsCount::AddBadCountGinger() {
    badCountGingerCat += 1;
    Place(gingerCatRectTransform, badCountGingerCat);
    ReorderCatImages();
}

void BadsCount::AddBadCountBlackCat() {
    badCountBlackCat += 1;
    Place(blackCatRectTransform, badCountBlackCat);
    ReorderCatImages();
}

float BadsCount::IconX(int count) const {
    // A bar with no length of marks (maxBadCount not positive) keeps its icons at the start, not at infinity.
    if (!(maxBadCount > 0.0f)) return leftXPos;
    // With ends -100 and 100 and a maximum of 4, three marks give -100 + 200 * 3 / 4 = 50. Five
    // marks would give 150, which the clamp below brings back to 100. The clamp relies on leftXPos
    // being no greater than rightXPos.
    const float x = leftXPos + ((rightXPos - leftXPos) * static_cast<float>(count)) / maxBadCount;
    return std::min(std::max(x, leftXPos), rightXPos);
}

void BadsCount::Place(const engine::Ref<engine::UiRect>& icon, int count) {
    engine::UiRect* rect = icon.Get();
    if (!rect) return;
    // Only x follows the count; the height set in the scene is kept.
    rect->anchoredPosition = {IconX(count), rect->anchoredPosition.y};
}

void BadsCount::ReorderCatImages() {
    const auto toTop = [](const engine::Ref<engine::UiImage>& image) {
        engine::UiImage* icon = image.Get();
        if (!icon) return;
        engine::Node& node = icon->GetNode();
        // Later siblings are drawn over earlier ones, so the top place is the parent's last child
        // index. A node without a parent gets its own index back and stays put.
        const int last =
            node.Parent() ? static_cast<int>(node.Parent()->Children().size()) - 1 : node.SiblingIndex();
        node.SetSiblingIndex(last);
    };
    if (badCountBlackCat > badCountGingerCat) {
        toTop(blackCatImage);
    } else if (badCountGingerCat > badCountBlackCat) {
        toTop(gingerCatImage);
    }
}

void BadsCount::MakeGrannyMoodGood() {
    grannyAnimator->SetBool("GoodMood", true);
}

void BadsCount::MakeGrannyMoodBad() {
    grannyAnimator->SetBool("GoodMood", false);
}

}  // namespace game
