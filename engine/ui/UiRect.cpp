// SPDX-License-Identifier: MIT
#include "engine/ui/UiRect.h"

#include "engine/render/Camera.h"
#include "engine/scene/FieldTable.h"
#include "engine/scene/Node.h"
#include "engine/ui/Canvas.h"

namespace engine {

// Lays out rectangles inside their parents and converts points between the screen and a
// rectangle's local space. Sizes and positions are not stored: LocalRect and CanvasSpace walk up
// through Parent on each call, so a changed anchor or scale shows at once. ScreenSpace adds the
// canvas's scale factor and the screen's centre to CanvasSpace. The point conversions use
// ScreenSpace without a camera, and CanvasSpace with one, going through the canvas plane.
const FieldTable& UiRect::Fields() {
    static const FieldTable table = FieldTable::Of<UiRect>()
                                        .Config("anchorMin", &UiRect::anchorMin)
                                        .Unit("of the parent")
                                        .Config("anchorMax", &UiRect::anchorMax)
                                        .Unit("of the parent")
                                        .Config("pivot", &UiRect::pivot)
                                        .Unit("of the rectangle")
                                        .Config("anchoredPosition", &UiRect::anchoredPosition)
                                        .Unit("canvas units")
                                        .Config("sizeDelta", &UiRect::sizeDelta)
                                        .Unit("canvas units")
                                        .Build();
    return table;
}

UiRect* UiRect::Parent() const {
    // A canvas is a root even when its node sits below another rectangle.
    if (dynamic_cast<const Canvas*>(this)) return nullptr;
    const Node* parent = GetNode().Parent();
    return parent ? parent->GetComponentInParent<UiRect>() : nullptr;
}

Canvas* UiRect::GetCanvas() const {
    return GetNode().GetComponentInParent<Canvas>();
}

Rect UiRect::LocalRect() const {
    const UiRect* parent = Parent();
    const Vec2 parentSize = parent ? parent->LocalRect().size : Canvas::ScreenSize();
    // With a parent 800 wide, anchors 0 and 1 and a sizeDelta of -40, the width is 760; a pivot of
    // 0.5 then puts the left edge at -380.
    const Vec2 size = (anchorMax - anchorMin) * parentSize + sizeDelta;
    return Rect{-pivot * size, size};
}

UiSpace UiRect::CanvasSpace() const {
    const UiRect* parent = Parent();
    // A rectangle outside any canvas is laid out on the screen itself, from its lower-left corner.
    const UiSpace parentSpace = parent ? parent->CanvasSpace() : UiSpace{};
    const Rect parentRect = parent ? parent->LocalRect() : Rect{Vec2{0.0f}, Canvas::ScreenSize()};
    const Vec2 anchorLow = parentRect.min + anchorMin * parentRect.size;
    const Vec2 anchorHigh = parentRect.min + anchorMax * parentRect.size;
    // The pivot also picks the reference point between the anchors: from -400 to 400, a pivot of
    // 0.25 gives -200, and anchoredPosition is added to that.
    const Vec2 pivotInParent = anchorLow + (anchorHigh - anchorLow) * pivot + anchoredPosition;
    const Vec3 scale = GetNode().GetTransform().LocalScale();
    // The parent's scale moves the pivot, but this node's own scale does not, so scaling leaves
    // the pivot in place.
    return UiSpace{parentSpace.ToScreen(pivotInParent), parentSpace.scale * Vec2{scale.x, scale.y}};
}

UiSpace UiRect::ScreenSpace() const {
    const UiSpace inCanvas = CanvasSpace();
    const Canvas* canvas = GetCanvas();
    if (!canvas) return inCanvas;
    const float factor = canvas->ScaleFactor();
    const Vec2 centre = Canvas::ScreenSize() * 0.5f;
    // Canvas space starts at the screen's centre: on a 1920 x 1080 screen with factor 2, offset
    // (100, 50) lands at (1160, 640).
    return UiSpace{centre + inCanvas.offset * factor, inCanvas.scale * factor};
}

Rect UiRect::ScreenRect() const {
    const UiSpace space = ScreenSpace();
    const Rect local = LocalRect();
    const Vec2 a = space.ToScreen(local.min);
    const Vec2 b = space.ToScreen(local.Max());
    // A negative node scale swaps the corners, so the lower one is picked again.
    return Rect{glm::min(a, b), glm::abs(b - a)};
}

bool UiRect::ScreenPointToLocalPoint(Vec2 screenPoint, const Camera* camera, Vec2& localPoint) const {
    const Canvas* canvas = GetCanvas();
    if (!camera || !canvas) {
        localPoint = ScreenSpace().FromScreen(screenPoint);
        return true;
    }
    const Ray ray = camera->ScreenPointToRay(screenPoint);
    const Vec3 normal = camera->GetTransform().Forward();
    const float along = glm::dot(ray.direction, normal);
    // A ray parallel to the plane or pointing away from it never meets it; this also keeps the
    // division below from a zero divisor.
    if (along <= 1e-6f) return false;
    const Vec3 planePoint = camera->GetTransform().Position() + normal * canvas->planeDistance;
    const float distance = glm::dot(planePoint - ray.origin, normal) / along;
    Vec2 canvasPoint{0.0f};
    if (!canvas->WorldToCanvas(ray.GetPoint(distance), *camera, canvasPoint)) return false;
    // The point is already in canvas units, so the scale factor must not be applied again.
    localPoint = CanvasSpace().FromScreen(canvasPoint);
    return true;
}

Vec2 UiRect::LocalPointToScreenPoint(Vec2 localPoint, const Camera* camera) const {
    const Canvas* canvas = GetCanvas();
    if (!camera || !canvas) return ScreenSpace().ToScreen(localPoint);
    const Vec3 world = canvas->CanvasToWorld(CanvasSpace().ToScreen(localPoint), *camera);
    const Vec3 screen = camera->WorldToScreenPoint(world);
    return {screen.x, screen.y};
}

bool UiRect::ContainsScreenPoint(Vec2 screenPoint, const Camera* camera) const {
    Vec2 local{0.0f};
    return ScreenPointToLocalPoint(screenPoint, camera, local) && LocalRect().Contains(local);
}

}  // namespace engine
