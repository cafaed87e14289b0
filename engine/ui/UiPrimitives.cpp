// SPDX-License-Identifier: MIT
#include "engine/ui/UiPrimitives.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
// Room around a shape for its anti-aliased edge.
constexpr float kEdge = 1.5f;
}  // namespace

// Builds the interface's shapes: each helper works out a screen-aligned quad around its shape,
// packs the shape's own numbers into `a` and `b` in the layout the shaders read, and appends the
// result to `_items`. Corner and end points are stored relative to the quad's centre, as the
// fragment shader measures them. Calls are kept in order, so a later shape is drawn over an
// earlier one.
void UiPrimitives::Box(Vec2 center, Vec2 half, float radius, Color color, float outline, float radians,
                       float softness) {
    UiPrimitive p;
    p.shape = UiShape::Box;
    p.center = center;
    // A turned box needs the quad of its bounding circle.
    const float reach = radians == 0.0f ? 0.0f : glm::length(half) - std::min(half.x, half.y);
    // A turned box of half size (30, 40) has reach 50 - 30 = 20, so the quad is (50, 60) plus the
    // edge, enough at every angle.
    p.extent = half + Vec2{kEdge + softness + reach};
    p.color = color;
    p.a = {half.x, half.y, std::min(radius, std::min(half.x, half.y)), radians};
    p.b = {outline, 0.0f, 0.0f, 0.0f};
    p.softness = softness;
    _items.push_back(p);
}

void UiPrimitives::Segment(Vec2 from, Vec2 to, float radius, Color color) {
    UiPrimitive p;
    p.shape = UiShape::Segment;
    p.center = (from + to) * 0.5f;
    p.extent = glm::abs(to - from) * 0.5f + Vec2{radius + kEdge};
    p.color = color;
    p.a = {from - p.center, to - p.center};
    p.b = {radius, 0.0f, 0.0f, 0.0f};
    _items.push_back(p);
}

void UiPrimitives::Triangle(Vec2 p0, Vec2 p1, Vec2 p2, float roundness, Color color) {
    UiPrimitive p;
    p.shape = UiShape::Triangle;
    const Vec2 low = glm::min(p0, glm::min(p1, p2));
    const Vec2 high = glm::max(p0, glm::max(p1, p2));
    p.center = (low + high) * 0.5f;
    // The shader rounds the corners by growing the triangle outward, so the quad grows with it.
    p.extent = (high - low) * 0.5f + Vec2{roundness + kEdge};
    p.color = color;
    p.a = {p0 - p.center, p1 - p.center};
    p.b = {p2 - p.center, roundness, 0.0f};
    _items.push_back(p);
}

void UiPrimitives::Arc(Vec2 center, float radius, float thickness, float halfAperture, float direction,
                       Color color) {
    UiPrimitive p;
    p.shape = UiShape::Arc;
    p.center = center;
    // Covers the full ring, whatever the aperture and direction.
    p.extent = Vec2{radius + thickness * 0.5f + kEdge};
    p.color = color;
    p.a = {radius, thickness * 0.5f, halfAperture, direction};
    _items.push_back(p);
}

void UiPrimitives::Glyph(Vec2 min, Vec2 max, Vec2 uvMin, Vec2 uvMax, float pixelsPerUnit, Color color,
                         float grow) {
    UiPrimitive p;
    p.shape = UiShape::Glyph;
    p.center = (min + max) * 0.5f;
    // No edge margin: the atlas rectangle is stretched over the whole quad, so a larger extent
    // would enlarge the letter.
    p.extent = (max - min) * 0.5f;
    p.color = color;
    p.a = {uvMin, uvMax};
    p.b = {pixelsPerUnit, grow, 0.0f, 0.0f};
    _items.push_back(p);
}

}  // namespace engine
