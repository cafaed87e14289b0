// SPDX-License-Identifier: MIT
#pragma once
#include <span>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/UiRect.h"

namespace engine {

// Placing a floating rectangle (a prompt that follows something in the world) so that it covers none of the
// canvas's on-screen controls: a finger aimed at a control must land on that control, whatever floats about.
// Everything is in screen pixels; the result is the anchored position to give the rectangle.

// Appends the screen rectangles of the controls `floating` keeps clear of: every live, interactable control
// of its canvas whose own graphic is drawn and takes hits, other than `floating` itself and what lies under
// it. Touch zones are left out: they give way to every control anyway.
void CollectControlRects(const UiRect& floating, std::vector<Rect>& out);

// The anchored position that puts the centre of `floating` nearest to `screenPoint` with the whole rectangle
// inside its parent and at least `gap` canvas units clear of every rectangle of `mustAvoid` and of
// `ratherAvoid`. When no such place exists it gives up `ratherAvoid` first, then `mustAvoid`, and at last
// only keeps the rectangle inside its parent. Ties go to the right of an obstacle before its left, and above
// before below.
Vec2 PlaceClear(const UiRect& floating, Vec2 screenPoint, std::span<const Rect> mustAvoid,
                std::span<const Rect> ratherAvoid, float gap);

// Whether two screen rectangles overlap (touching edges do not).
bool Overlaps(const Rect& a, const Rect& b);

}  // namespace engine
