// SPDX-License-Identifier: MIT
#pragma once
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {

class Camera;
class Canvas;
class FieldTable;

// An axis-aligned rectangle in some space: its lower-left corner and its size.
struct Rect {
    Vec2 min{0.0f};   // lower-left corner
    Vec2 size{0.0f};  // width and height
    Vec2 Max() const { return min + size; }
    Vec2 Center() const { return min + size * 0.5f; }
    bool Contains(Vec2 point) const {
        return point.x >= min.x && point.y >= min.y && point.x <= min.x + size.x && point.y <= min.y + size.y;
    }
};

// Where a rectangle's local space sits on the screen: screen = offset + scale * local (pixels, origin at the
// screen's bottom-left). Canvases scale uniformly; a node's local scale may stretch one axis.
struct UiSpace {
    Vec2 offset{0.0f};  // screen position of the local origin (the rectangle's pivot), pixels
    Vec2 scale{1.0f};   // screen pixels per local unit
    Vec2 ToScreen(Vec2 local) const { return offset + scale * local; }
    Vec2 FromScreen(Vec2 screen) const { return (screen - offset) / scale; }
};

// A rectangle of the user interface, laid out inside its parent rectangle (the nearest UiRect up the node
// tree; a Canvas is the root of each tree). The anchors are fractions of the parent's size: anchorMin and
// anchorMax equal pin the rectangle to one point of the parent, apart they stretch it with the parent.
// The pivot (a fraction of the rectangle's own size) is its local origin: anchoredPosition places the pivot
// relative to the anchors' reference point, and local coordinates are measured from it. The node's local
// scale (x, y) scales the rectangle about its pivot. Units are canvas units (reference pixels).
class UiRect : public Component {
public:
    Vec2 anchorMin{0.5f};         // lower-left anchor, fraction of the parent's size
    Vec2 anchorMax{0.5f};         // upper-right anchor, fraction of the parent's size
    Vec2 pivot{0.5f};             // local origin, fraction of this rectangle's size
    Vec2 anchoredPosition{0.0f};  // pivot's offset from the anchors' reference point, canvas units
    Vec2 sizeDelta{100.0f};       // size beyond the anchors' span, canvas units (the size when anchors meet)

    static const FieldTable& Fields();

    // The rectangle in its own local space (origin at the pivot), canvas units.
    virtual Rect LocalRect() const;
    float Width() const { return LocalRect().size.x; }
    float Height() const { return LocalRect().size.y; }
    // The nearest UiRect up the node tree, or null for a canvas (or a rectangle outside any).
    UiRect* Parent() const;
    // The canvas this rectangle belongs to (its own node's, or the nearest up the tree); null outside any.
    Canvas* GetCanvas() const;
    // This rectangle's local space on the screen, with the canvas's scale and every node scale on the way.
    UiSpace ScreenSpace() const;
    // The rectangle in screen pixels.
    Rect ScreenRect() const;

    // A screen point (pixels, origin bottom-left) in this rectangle's local space. With a camera (the
    // canvas's, Canvas::ConversionCamera) the point goes along the camera's ray onto the canvas plane;
    // without one the canvas is straight over the screen. False when the ray misses the canvas plane.
    bool ScreenPointToLocalPoint(Vec2 screenPoint, const Camera* camera, Vec2& localPoint) const;
    // A local point of this rectangle on the screen; the inverse of the above.
    Vec2 LocalPointToScreenPoint(Vec2 localPoint, const Camera* camera) const;
    // Whether a screen point falls inside the rectangle.
    bool ContainsScreenPoint(Vec2 screenPoint, const Camera* camera) const;

protected:
    // The rectangle's local space in the canvas's root space (canvas units, origin at the canvas's centre).
    virtual UiSpace CanvasSpace() const;
    friend class Canvas;
};

}  // namespace engine
