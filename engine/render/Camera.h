// SPDX-License-Identifier: MIT
#pragma once
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Ray.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldTable.h"
#include "engine/scene/Layers.h"

namespace engine {

// A view into the scene from its node, looking along the node's forward (+z) axis with +y up. The main
// camera (Camera::Main()) is the one the renderer draws and the game projects with: the first live camera
// on a node tagged "MainCamera", else the first live camera. Projections use the screen size of the
// input state, so they work the same headless and windowed.
class Camera final : public Component {
public:
    float fieldOfView = 60.0f;             // vertical
    float nearClipPlane = 0.05f;           // nothing nearer is drawn
    float farClipPlane = 100.0f;           // nothing farther is drawn
    LayerMask cullingMask = Layers::kAll;  // layers this camera draws

    static const FieldTable& Fields();

    // The main camera; null when no camera is live.
    static Camera* Main();

    // The screen size in pixels (the input state's), and its width over height.
    static Vec2 ScreenSize();
    float Aspect() const;
    // World to camera space: +x right, +y up, +z forward (in front of the camera).
    Mat4 ViewMatrix() const;
    // Camera space to clip space (OpenGL's -1..1 depth), for the given aspect.
    Mat4 ProjectionMatrix(float aspect) const;
    Mat4 ViewProjection() const { return ProjectionMatrix(Aspect()) * ViewMatrix(); }

    // A world point as screen pixels (origin bottom-left) with z the distance in front of the camera along
    // its forward axis (negative behind it).
    Vec3 WorldToScreenPoint(Vec3 world) const;
    // The point `screen.z` units in front of the camera under the pixel (screen.x, screen.y).
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    // The ray from the near plane through a pixel (origin bottom-left), direction of unit length.
    Ray ScreenPointToRay(Vec2 screen) const;

private:
    void OnEnable() override;
    void OnDisable() override;

    static inline std::vector<Camera*> _live;  // live cameras in the order they became live
};

}  // namespace engine
