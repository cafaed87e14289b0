// SPDX-License-Identifier: MIT
#include "engine/ui/UiCamera.h"

#include <cmath>

namespace engine {

float UiCamera::ViewHeightAt(float distance) const {
    return 2.0f * distance * std::tan(fieldOfView * 0.5f * kDeg2Rad);
}

UiRay UiCamera::ScreenPointToRay(Vec2 screenPoint) const {
    // The point on the plane one unit ahead, from the screen's centre.
    const float halfHeight = ViewHeightAt(1.0f) * 0.5f;
    const float aspect = screenSize.y > 0.0f ? screenSize.x / screenSize.y : 1.0f;
    const Vec2 ndc = screenPoint / screenSize * 2.0f - Vec2{1.0f};
    const Vec3 direction = Forward() + Right() * (ndc.x * halfHeight * aspect) + Up() * (ndc.y * halfHeight);
    return UiRay{position, glm::normalize(direction)};
}

Vec3 UiCamera::WorldToScreenPoint(Vec3 world) const {
    const Vec3 offset = world - position;
    const float depth = glm::dot(offset, Forward());
    const float halfHeight = ViewHeightAt(1.0f) * 0.5f;
    const float aspect = screenSize.y > 0.0f ? screenSize.x / screenSize.y : 1.0f;
    // A point on the camera's own plane has no screen position; keep it finite.
    const float safeDepth = std::abs(depth) < 1e-6f ? 1e-6f : depth;
    const Vec2 ndc{glm::dot(offset, Right()) / (safeDepth * halfHeight * aspect),
                   glm::dot(offset, Up()) / (safeDepth * halfHeight)};
    const Vec2 screen = (ndc + Vec2{1.0f}) * 0.5f * screenSize;
    return {screen.x, screen.y, depth};
}

}  // namespace engine
