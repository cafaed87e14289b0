// SPDX-License-Identifier: MIT
#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiRect.h"

namespace engine {

class UiGraphic;

// One hit of the graphic ray cast: a graphic under a screen point.
struct UiHit {
    UiGraphic* graphic = nullptr;  // the graphic hit
    Canvas* canvas = nullptr;      // the canvas it is drawn on
    int depth = 0;                 // its place in the drawing order of its canvas (higher is drawn later)
};

// The root of a user-interface tree, drawn over the screen. Its size follows the screen, scaled from a
// reference resolution: the scale factor blends (in log space) between width/reference width and
// height/reference height by matchWidthOrHeight, so the same layout fits phones of any aspect ratio.
// Canvases draw in sortOrder (ties in creation order), and the one drawn last takes hits first. Inside a
// canvas the children draw in sibling order, the last on top.
//
// In Camera mode the canvas stands on a plane planeDistance in front of its render Camera and fills that
// camera's view; it looks the same as an overlay canvas, but screen points reach it through the camera's rays
// and its rectangles have world positions. Without its camera it behaves as an overlay canvas.
class Canvas : public UiRect {
public:
    enum class RenderMode { Overlay, Camera };

    Vec2 referenceResolution{1920.0f, 1080.0f};   // the resolution the layout is authored for, pixels
    float matchWidthOrHeight = 0.5f;              // 0 scales with the width, 1 with the height
    int sortOrder = 0;                            // canvases with higher numbers draw on top
    RenderMode renderMode = RenderMode::Overlay;  // straight over the screen, or in front of a camera
    Ref<Camera> camera;                           // Camera mode: the camera it stands in front of
    float planeDistance = 1.0f;                   // Camera mode: distance of the canvas plane, world units

    static const FieldTable& Fields();

    // Screen pixels per canvas unit for the current screen size.
    float ScaleFactor() const;
    // The canvas's size in canvas units.
    Vec2 Size() const;
    Rect LocalRect() const override;
    // The camera that screen points go through: a Camera-mode canvas's camera while it exists, else null.
    const Camera* ConversionCamera() const;
    // Camera mode: a point of the canvas's root space (canvas units from its centre) in the world, and back.
    Vec3 CanvasToWorld(Vec2 canvasPoint, const Camera& view) const;
    bool WorldToCanvas(Vec3 world, const Camera& view, Vec2& canvasPoint) const;
    // A screen point on the canvas plane (Camera mode; an overlay canvas has no world position).
    bool ScreenToWorld(Vec2 screenPoint, Vec3& world) const;

    // Every hit-testable graphic of this canvas under a screen point, topmost first (appended to `hits`).
    void Raycast(Vec2 screenPoint, std::vector<UiHit>& hits) const;

    // The screen size the canvases lay out for, pixels (the platform's drawable size).
    static Vec2 ScreenSize();

protected:
    UiSpace CanvasSpace() const override { return UiSpace{}; }
};

// Every live canvas of the scene in drawing order (sortOrder, then creation order).
std::vector<Canvas*> CanvasesInDrawOrder(const Scene& scene);
// The graphic ray cast over every canvas of the scene: hit-testable graphics under the point, topmost first.
std::vector<UiHit> RaycastAll(const Scene& scene, Vec2 screenPoint);

}  // namespace engine

namespace engine {
// The drawn graphics of one canvas in drawing order: depth first, children in sibling order, so a later
// sibling and everything under it is drawn over an earlier one. Nested canvases draw on their own.
void CollectGraphics(const Canvas& canvas, std::vector<UiGraphic*>& out);
}  // namespace engine
