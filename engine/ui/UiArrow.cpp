// SPDX-License-Identifier: MIT
#include "engine/ui/UiArrow.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/FieldTable.h"
#include "engine/ui/UiPrimitives.h"
#include "engine/ui/UiRect.h"

namespace engine {

// Draws an arrow from one triangle and one segment, sized from the smaller side of its rectangle.
// Build takes its axis from Direction and places each point as a multiple of radius.
const FieldTable& UiArrow::Fields() {
    static const FieldTable table = FieldTable::Of<UiArrow>()
                                        .Inherit(UiGraphic::Fields())
                                        .Config("angle", &UiArrow::angle)
                                        .Unit("rad")
                                        .Build();
    return table;
}

Vec2 UiArrow::Direction() const {
    // Sine goes in x so that angles run clockwise: 0 gives (0, 1), up, and a quarter turn gives
    // (1, 0), right.
    return Vec2{std::sin(angle), std::cos(angle)};
}

void UiArrow::Build(UiPrimitives& out) const {
    const UiRect* rect = GetRect();
    if (!rect) return;
    const Rect box = rect->ScreenRect();
    const float radius = std::min(box.size.x, box.size.y) * 0.5f * pressScale;
    if (radius <= 0.0f) return;
    const Vec2 centre = box.Center();
    const Vec2 along = Direction();
    // The axis turned a quarter clockwise: up (0, 1) gives right (1, 0).
    const Vec2 across{along.y, -along.x};
    const Color drawColor = DrawColor();
    // A head of a broad triangle and a shaft behind it.
    const Vec2 tip = centre + along * (radius * 0.9f);
    // The shaft ends at this point too, so head and shaft join without a gap.
    const Vec2 base = centre + along * (radius * 0.05f);
    out.Triangle(tip, base + across * (radius * 0.62f), base - across * (radius * 0.62f), radius * 0.08f,
                 drawColor);
    out.Segment(centre - along * (radius * 0.8f), base, radius * 0.16f, drawColor);
}

}  // namespace engine
