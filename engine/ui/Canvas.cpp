// SPDX-License-Identifier: MIT
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Input.h"
#include "engine/scene/FieldTable.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UiGraphic.h"

namespace engine {
namespace {
// Sizes a canvas from the screen, converts points between screen, canvas and world, and casts
// screen points against the drawn graphics. The scale factor underlies the size and both world
// conversions, and is worked out again from the current screen on each call, so no stored size can
// go stale. Drawing order and hit order come from one depth-first walk: graphics are listed as
// drawn, and the ray casts read that list, and the sorted canvases, from the end.
void Collect(const Node& node, std::vector<UiGraphic*>& out, bool root) {
    if (!node.IsActiveInHierarchy()) return;
    // The starting node carries a Canvas itself, so without the root exemption the walk would end
    // before listing anything.
    if (!root && node.GetComponent<Canvas>()) return;
    for (const auto& component : node.Components()) {
        if (auto* graphic = dynamic_cast<UiGraphic*>(component.get()); graphic && graphic->IsDrawn()) {
            out.push_back(graphic);
        }
    }
    for (const Node* child : node.Children()) Collect(*child, out, false);
}
}  // namespace

const FieldTable& Canvas::Fields() {
    static const FieldTable table = FieldTable::Of<Canvas>()
                                        .Config("referenceResolution", &Canvas::referenceResolution)
                                        .Unit("pixels")
                                        .Config("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
                                        .Range(0.0, 1.0)
                                        .Config("sortOrder", &Canvas::sortOrder)
                                        .Enum("renderMode", &Canvas::renderMode, {"Overlay", "Camera"})
                                        .Config("camera", &Canvas::camera)
                                        .Config("planeDistance", &Canvas::planeDistance)
                                        .Unit("units")
                                        .AtLeast(0.0)
                                        .Build();
    return table;
}

Vec2 Canvas::ScreenSize() {
    return Input::Current().ScreenSize();
}

float Canvas::ScaleFactor() const {
    const Vec2 screen = ScreenSize();
    // A zero or negative size has no usable logarithm, and Size divides by this result, so the
    // scale falls back to 1.
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f || screen.x <= 0.0f ||
        screen.y <= 0.0f) {
        return 1.0f;
    }
    // Blending in log space keeps a screen twice as wide and half as tall at the same scale at 0.5.
    const float byWidth = std::log2(screen.x / referenceResolution.x);
    const float byHeight = std::log2(screen.y / referenceResolution.y);
    const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // With a 1920x1080 reference, a 3840x1080 screen gives logs 1 and 0; at match 0.5 the scale is
    // 2^0.5, about 1.41, and the canvas measures about 2715x764 units.
    return std::exp2(byWidth + (byHeight - byWidth) * match);
}

Vec2 Canvas::Size() const {
    return ScreenSize() / ScaleFactor();
}

Rect Canvas::LocalRect() const {
    const Vec2 size = Size();
    return Rect{-size * 0.5f, size};
}

const Camera* Canvas::ConversionCamera() const {
    return renderMode == RenderMode::Camera ? camera.Get() : nullptr;
}

// The canvas fills the camera's view at planeDistance, so a canvas point is a screen point at that depth.
Vec3 Canvas::CanvasToWorld(Vec2 canvasPoint, const Camera& view) const {
    // Canvas points count from the centre and screen points from a corner, so the point is scaled
    // to pixels before half the screen is added. WorldToCanvas undoes the two steps in reverse
    // order.
    const Vec2 screen = ScreenSize() * 0.5f + canvasPoint * ScaleFactor();
    return view.ScreenToWorldPoint({screen, planeDistance});
}

bool Canvas::WorldToCanvas(Vec3 world, const Camera& view, Vec2& canvasPoint) const {
    const Vec3 screen = view.WorldToScreenPoint(world);
    // A depth of zero or less is not in front of the camera; canvasPoint is then left untouched.
    if (screen.z <= 0.0f) return false;
    canvasPoint = (Vec2{screen.x, screen.y} - ScreenSize() * 0.5f) / ScaleFactor();
    return true;
}

bool Canvas::ScreenToWorld(Vec2 screenPoint, Vec3& world) const {
    const Camera* view = ConversionCamera();
    if (!view) return false;
    Vec2 canvasPoint{0.0f};
    if (!ScreenPointToLocalPoint(screenPoint, view, canvasPoint)) return false;
    world = CanvasToWorld(canvasPoint, *view);
    return true;
}

void Canvas::Raycast(Vec2 screenPoint, std::vector<UiHit>& hits) const {
    if (!IsLive()) return;
    const Camera* through = ConversionCamera();
    std::vector<UiGraphic*> graphics;
    CollectGraphics(*this, graphics);
    // Walking backwards puts the topmost graphic first. The depth reported is the index in the
    // full list, so graphics that fail the hit test still count towards it.
    for (int i = static_cast<int>(graphics.size()) - 1; i >= 0; --i) {
        UiGraphic* graphic = graphics[static_cast<std::size_t>(i)];
        if (graphic->IsHitTestable() && graphic->IsHitAt(screenPoint, through)) {
            hits.push_back(UiHit{graphic, const_cast<Canvas*>(this), i});
        }
    }
}

void CollectGraphics(const Canvas& canvas, std::vector<UiGraphic*>& out) {
    Collect(canvas.GetNode(), out, true);
}

std::vector<Canvas*> CanvasesInDrawOrder(const Scene& scene) {
    std::vector<Canvas*> canvases;
    for (Canvas* canvas : scene.FindAll<Canvas>()) {
        if (canvas->IsLive()) canvases.push_back(canvas);
    }
    // The sort must be stable: canvases with equal sortOrder keep the order FindAll gave them.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
    return canvases;
}

std::vector<UiHit> RaycastAll(const Scene& scene, Vec2 screenPoint) {
    std::vector<UiHit> hits;
    const std::vector<Canvas*> canvases = CanvasesInDrawOrder(scene);
    // The canvas drawn last goes first and each one appends its own hits topmost first, so the
    // joined list needs no further sorting.
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) (*it)->Raycast(screenPoint, hits);
    return hits;
}

}  // namespace engine
