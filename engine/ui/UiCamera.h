// SPDX-License-Identifier: MIT
#pragma once
#include "engine/core/Math.h"

namespace engine {

// A ray from a point along a unit direction.
struct UiRay {
    Vec3 origin{0.0f};     // world units
    Vec3 direction{0.0f};  // unit length
};

// What the user interface needs of a camera: where it is, where it looks, its vertical field of view and the
// screen it fills. A canvas in camera mode stands on a plane in front of such a camera and fills its view;
// screen points reach that plane along the camera's rays.
struct UiCamera {
    Vec3 position{0.0f};          // world units
    Quat rotation = kIdentity;    // looks along rotation * +z, up is rotation * +y
    float fieldOfView = 60.0f;    // vertical, degrees
    Vec2 screenSize{1280.0f, 720.0f};  // pixels

    Vec3 Forward() const { return rotation * kForward; }
    Vec3 Right() const { return rotation * kRight; }
    Vec3 Up() const { return rotation * kUp; }
    // The ray from the camera through a screen point (pixels, origin bottom-left).
    UiRay ScreenPointToRay(Vec2 screenPoint) const;
    // A world point on the screen: x and y in pixels, z the depth in front of the camera (negative behind).
    Vec3 WorldToScreenPoint(Vec3 world) const;
    // Height of the view at `distance` in front of the camera, world units.
    float ViewHeightAt(float distance) const;
};

}  // namespace engine
