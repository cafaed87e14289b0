// SPDX-License-Identifier: MIT
#include "engine/ui/UiGraphic.h"

#include "engine/scene/FieldTable.h"
#include "engine/scene/Node.h"
#include "engine/ui/UiRect.h"

namespace engine {

// Holds what graphics share: their field table, and the checks for being drawn and being hit,
// which both depend on the UiRect of the same node.
const FieldTable& UiGraphic::Fields() {
    static const FieldTable table = FieldTable::Of<UiGraphic>()
                                        .Config("color", &UiGraphic::color)
                                        .Config("raycastTarget", &UiGraphic::raycastTarget)
                                        .State("tint", &UiGraphic::tint)
                                        .State("pressScale", &UiGraphic::pressScale)
                                        .Build();
    return table;
}

UiRect* UiGraphic::GetRect() const {
    return GetNode().GetComponent<UiRect>();
}

// A disabled UiRect hides the graphic even while the graphic itself is live.
bool UiGraphic::IsDrawn() const {
    const UiRect* rect = GetRect();
    return IsLive() && rect && rect->IsEnabled();
}

// Tests geometry only; whether the graphic is live or a raycast target is IsHitTestable's
// question.
bool UiGraphic::IsHitAt(Vec2 screenPoint, const Camera* camera) const {
    const UiRect* rect = GetRect();
    return rect && rect->ContainsScreenPoint(screenPoint, camera);
}

}  // namespace engine
