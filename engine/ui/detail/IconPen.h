// SPDX-License-Identifier: MIT
#pragma once
#include "engine/ui/UiIcons.h"
#include "engine/ui/UiPrimitives.h"

namespace engine::detail {

// Draws an icon's shapes in icon units: the icon fills -1..1 on both axes, y up, fitted in a circle of
// `radius` pixels about `center`.
class IconPen {
public:
    IconPen(UiPrimitives& out, Vec2 center, float radius) : _out(out), _center(center), _radius(radius) {}
    Vec2 P(float x, float y) const { return _center + Vec2{x, y} * _radius; }
    float L(float length) const { return length * _radius; }

    void Box(float x, float y, float hw, float hh, float r, Color c, float turnDegrees = 0.0f,
             float outline = 0.0f) {
        _out.Box(P(x, y), Vec2{L(hw), L(hh)}, L(r), c, L(outline), turnDegrees * kDeg2Rad);
    }
    void Circle(float x, float y, float r, Color c) { _out.Circle(P(x, y), L(r), c); }
    void Ring(float x, float y, float r, float thickness, Color c) {
        _out.Ring(P(x, y), L(r), L(thickness), c);
    }
    void Line(float x0, float y0, float x1, float y1, float r, Color c) {
        _out.Segment(P(x0, y0), P(x1, y1), L(r), c);
    }
    void Tri(float x0, float y0, float x1, float y1, float x2, float y2, float r, Color c) {
        _out.Triangle(P(x0, y0), P(x1, y1), P(x2, y2), L(r), c);
    }
    void Arc(float x, float y, float r, float thickness, float halfDegrees, float directionDegrees, Color c) {
        _out.Arc(P(x, y), L(r), L(thickness), halfDegrees * kDeg2Rad, directionDegrees * kDeg2Rad, c);
    }

private:
    UiPrimitives& _out;
    Vec2 _center;
    float _radius;
};

// An icon's own colour under the image's tint, and a darker or lighter shade of a colour.
inline Color Tinted(Color own, Color tint) {
    return own * tint;
}
inline Color Shade(Color c, float factor) {
    return Color{Vec3(c) * factor, c.a};
}

// The household things' icons (FlowerPot to LitterBox), in their own colours under `tint`; other icons
// draw nothing here.
void HouseIcon(IconPen& pen, UiIcon icon, Color tint);

}  // namespace engine::detail
