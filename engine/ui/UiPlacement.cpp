// SPDX-License-Identifier: MIT
#include "engine/ui/UiPlacement.h"

#include <algorithm>
#include <limits>

#include "engine/scene/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiControl.h"
#include "engine/ui/UiGraphic.h"

namespace engine {

namespace {

constexpr float kEdge =
    0.5f;  // pixels beyond an obstacle's edge, so that a placed rectangle never touches it

// The centres the rectangle may take: `low` to `high` on each axis (the parent's inside less half the size).
struct CentreRange {
    Vec2 low{0.0f};
    Vec2 high{0.0f};
    Vec2 Clamp(Vec2 point) const { return glm::clamp(point, low, high); }
};

// An obstacle as the centres it forbids: the obstacle grown by half the rectangle's size and the gap.
struct Forbidden {
    Vec2 min{0.0f};
    Vec2 max{0.0f};
    bool Contains(Vec2 centre) const {
        return centre.x > min.x && centre.x < max.x && centre.y > min.y && centre.y < max.y;
    }
};

// The nearest free centre among the candidates that line up with the obstacles' edges. On each axis the free
// centre nearest to the point lies at the point itself, on an obstacle's edge or on the range's own edge, so
// trying every pair of those finds it.
bool NearestFree(Vec2 point, const CentreRange& range, const std::vector<Forbidden>& forbidden, Vec2& best) {
    std::vector<float> xs{range.Clamp(point).x};
    std::vector<float> ys{range.Clamp(point).y};
    for (const Forbidden& f : forbidden) {
        xs.push_back(std::clamp(f.max.x + kEdge, range.low.x, range.high.x));
        xs.push_back(std::clamp(f.min.x - kEdge, range.low.x, range.high.x));
        ys.push_back(std::clamp(f.max.y + kEdge, range.low.y, range.high.y));
        ys.push_back(std::clamp(f.min.y - kEdge, range.low.y, range.high.y));
    }
    xs.insert(xs.end(), {range.high.x, range.low.x});
    ys.insert(ys.end(), {range.high.y, range.low.y});
    float nearest = std::numeric_limits<float>::max();
    bool found = false;
    for (const float x : xs) {
        for (const float y : ys) {
            const Vec2 centre{x, y};
            const Vec2 d = centre - point;
            const float distance = glm::dot(d, d);
            if (distance >= nearest) continue;
            if (std::any_of(forbidden.begin(), forbidden.end(),
                            [&](const Forbidden& f) { return f.Contains(centre); })) {
                continue;
            }
            nearest = distance;
            best = centre;
            found = true;
        }
    }
    return found;
}

void AddForbidden(std::span<const Rect> rects, Vec2 grow, std::vector<Forbidden>& out) {
    for (const Rect& rect : rects) out.push_back({rect.min - grow, rect.Max() + grow});
}

}  // namespace

bool Overlaps(const Rect& a, const Rect& b) {
    const Vec2 aMax = a.Max();
    const Vec2 bMax = b.Max();
    return a.min.x < bMax.x && b.min.x < aMax.x && a.min.y < bMax.y && b.min.y < aMax.y;
}

void CollectControlRects(const UiRect& floating, std::vector<Rect>& out) {
    const Canvas* canvas = floating.GetCanvas();
    if (!canvas) return;
    const Node& own = floating.GetNode();
    for (const UiControl* control : canvas->GetNode().GetComponentsInChildren<UiControl>()) {
        if (!control->IsLive() || !control->interactable || control->IsTouchZone()) continue;
        const Node& node = control->GetNode();
        if (&node == &own || node.IsDescendantOf(own)) continue;
        // A canvas nested inside lays out and takes touches on its own.
        if (node.GetComponentInParent<Canvas>() != canvas) continue;
        const UiGraphic* graphic = node.GetComponent<UiGraphic>();
        const UiRect* rect = node.GetComponent<UiRect>();
        if (!graphic || !rect || !graphic->IsHitTestable()) continue;
        out.push_back(rect->ScreenRect());
    }
}

Vec2 PlaceClear(const UiRect& floating, Vec2 screenPoint, std::span<const Rect> mustAvoid,
                std::span<const Rect> ratherAvoid, float gap) {
    const Rect current = floating.ScreenRect();
    const UiRect* parent = floating.Parent();
    const Canvas* canvas = floating.GetCanvas();
    const Vec2 perUnit = parent ? parent->ScreenSpace().scale : Vec2{1.0f};
    const Rect bounds = parent ? parent->ScreenRect() : Rect{Vec2{0.0f}, Canvas::ScreenSize()};
    const Vec2 half = current.size * 0.5f;
    CentreRange range{bounds.min + half, bounds.Max() - half};
    // A rectangle wider than its parent stays centred on it.
    for (int axis = 0; axis < 2; ++axis) {
        if (range.low[axis] > range.high[axis]) range.low[axis] = range.high[axis] = bounds.Center()[axis];
    }
    const Vec2 grow = half + Vec2{gap * (canvas ? canvas->ScaleFactor() : 1.0f)};

    std::vector<Forbidden> forbidden;
    AddForbidden(mustAvoid, grow, forbidden);
    AddForbidden(ratherAvoid, grow, forbidden);
    Vec2 centre{0.0f};
    if (!NearestFree(screenPoint, range, forbidden, centre)) {
        forbidden.resize(mustAvoid.size());
        if (!NearestFree(screenPoint, range, forbidden, centre)) centre = range.Clamp(screenPoint);
    }
    return floating.anchoredPosition + (centre - current.Center()) / perUnit;
}

}  // namespace engine
