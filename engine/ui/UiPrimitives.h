// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// The shapes the user-interface shader draws, each a signed-distance function evaluated per pixel, so edges
// stay smooth at every size.
enum class UiShape : std::uint8_t {
    Box = 0,       // rounded, rotated box; an outline when given a thickness (rings are round outlines)
    Segment = 1,   // a capsule around a line segment (strokes)
    Triangle = 2,  // a triangle with rounded corners
    Arc = 3,       // part of a ring (sound waves)
    Glyph = 4,     // a letter from the font's distance-field atlas
};

// One shape to draw, in screen pixels (origin bottom-left). The renderer turns each into one quad.
struct UiPrimitive {
    UiShape shape = UiShape::Box;
    Vec2 center{0.0f};        // centre of the quad, pixels
    Vec2 extent{0.0f};        // half size of the quad, pixels; covers the shape and its soft edge
    Color color{1.0f};        // straight (not premultiplied) colour
    Vec4 a{0.0f};             // shape parameters, pixels from the centre (see the UiPrimitives helpers)
    Vec4 b{0.0f};             // more shape parameters
    float softness = 0.0f;    // extra edge blur, pixels (shadows); 0 is a crisp 1-pixel edge
    float lids = -1.0f;       // "Lids" material: eye closure 0..1 (covers from top and bottom); < 0 none
};

// A list of primitives in drawing order, with one helper per shape. Sizes are in pixels.
class UiPrimitives {
public:
    // A box of half size `half`, corner radius `radius`, turned by `radians`; an outline `outline` thick when
    // outline > 0.
    void Box(Vec2 center, Vec2 half, float radius, Color color, float outline = 0.0f, float radians = 0.0f,
             float softness = 0.0f);
    void Circle(Vec2 center, float radius, Color color, float softness = 0.0f) {
        Box(center, Vec2{radius}, radius, color, 0.0f, 0.0f, softness);
    }
    void Ring(Vec2 center, float radius, float thickness, Color color) {
        Box(center, Vec2{radius}, radius, color, thickness);
    }
    void Segment(Vec2 from, Vec2 to, float radius, Color color);
    void Triangle(Vec2 p0, Vec2 p1, Vec2 p2, float roundness, Color color);
    // A ring part of mid radius `radius` and `thickness`, spanning ±halfAperture about `direction` (radians).
    void Arc(Vec2 center, float radius, float thickness, float halfAperture, float direction, Color color);
    // A glyph quad: its screen rectangle, its atlas rectangle (uv), the pixels per distance-field unit, and
    // how many pixels the letter grows beyond its outline (an outline drawn under the letters).
    void Glyph(Vec2 min, Vec2 max, Vec2 uvMin, Vec2 uvMax, float pixelsPerUnit, Color color, float grow = 0.0f);

    void Add(const UiPrimitive& primitive) { _items.push_back(primitive); }
    void Clear() { _items.clear(); }
    const std::vector<UiPrimitive>& Items() const { return _items; }
    std::vector<UiPrimitive>& Items() { return _items; }

private:
    std::vector<UiPrimitive> _items;
};

}  // namespace engine
