// SPDX-License-Identifier: MIT
#include "engine/render/Camera.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Input.h"
#include "engine/scene/Node.h"

namespace engine {

// Keeps the list of enabled cameras and converts between world points, screen pixels and rays.
// OnEnable and OnDisable maintain the shared _live list, which Main() searches in the order the
// cameras were enabled. The view and projection matrices are rebuilt from the node's transform and
// the fields on each call, so a changed field or a moved node takes effect at once.
// WorldToScreenPoint goes through both matrices, ScreenToWorldPoint undoes that mapping with
// trigonometry, and ScreenPointToRay builds on the latter.
const FieldTable& Camera::Fields() {
    static const FieldTable table =
        FieldTable::Of<Camera>()
            .Config("fieldOfView", &Camera::fieldOfView)
            .Unit("degrees")
            .Config("nearClipPlane", &Camera::nearClipPlane)
            .Unit("units")
            .Config("farClipPlane", &Camera::farClipPlane)
            .Unit("units")
            .Property<int>(
                "cullingMask", [](const Camera& c) { return static_cast<int>(c.cullingMask); },
                [](Camera& c, const int& mask) { c.cullingMask = static_cast<LayerMask>(mask); })
            .Build();
    return table;
}

Camera* Camera::Main() {
    Camera* first = nullptr;
    for (Camera* camera : _live) {
        // A tagged camera wins wherever it stands in the list; the first untagged one is only
        // remembered as the fallback.
        if (camera->GetNode().CompareTag("MainCamera")) return camera;
        if (!first) first = camera;
    }
    return first;
}

void Camera::OnEnable() {
    _live.push_back(this);
}

void Camera::OnDisable() {
    // std::remove keeps the other cameras in order, which Main() relies on; a camera not in the
    // list leaves it unchanged.
    _live.erase(std::remove(_live.begin(), _live.end(), this), _live.end());
}

Vec2 Camera::ScreenSize() {
    const Vec2 size = Input::Current().ScreenSize();
    // At least one pixel each way keeps the divisions by width and height finite.
    return {std::max(size.x, 1.0f), std::max(size.y, 1.0f)};
}

float Camera::Aspect() const {
    const Vec2 size = ScreenSize();
    return size.x / size.y;
}

Mat4 Camera::ViewMatrix() const {
    const Transform& t = GetTransform();
    // The camera's own axes, without its scale: a scaled camera node must not skew the view.
    const Mat4 pose = glm::translate(Mat4(1.0f), t.Position()) * glm::mat4_cast(t.Rotation());
    return glm::inverse(pose);
}

Mat4 Camera::ProjectionMatrix(float aspect) const {
    return glm::perspectiveLH_NO(fieldOfView * kDeg2Rad, aspect, nearClipPlane, farClipPlane);
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    const Vec2 size = ScreenSize();
    const Vec4 view = ViewMatrix() * Vec4(world, 1.0f);
    const Vec4 clip = ProjectionMatrix(size.x / size.y) * view;
    // A point in the camera's own plane has no screen position; keep it finite.
    const float w = std::abs(clip.w) < 1e-6f ? (clip.w < 0.0f ? -1e-6f : 1e-6f) : clip.w;
    const Vec2 ndc{clip.x / w, clip.y / w};
    return {(ndc.x * 0.5f + 0.5f) * size.x, (ndc.y * 0.5f + 0.5f) * size.y, view.z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    const Vec2 size = ScreenSize();
    const float tanHalf = std::tan(0.5f * fieldOfView * kDeg2Rad);
    const Vec2 ndc{screen.x / size.x * 2.0f - 1.0f, screen.y / size.y * 2.0f - 1.0f};
    // Half the view's height at depth z is tanHalf * z. With a 90 degree field tanHalf is 1, so on
    // a 200 x 100 screen the pixel (200, 50) at depth 2 has ndc (1, 0) and local (4, 0, 2).
    const Vec3 local{ndc.x * tanHalf * (size.x / size.y) * screen.z, ndc.y * tanHalf * screen.z, screen.z};
    const Transform& t = GetTransform();
    return t.Position() + t.Rotation() * local;
}

Ray Camera::ScreenPointToRay(Vec2 screen) const {
    const Vec3 nearPoint = ScreenToWorldPoint({screen, nearClipPlane});
    // One unit deeper under the same pixel; the direction does not depend on the size of this
    // step.
    const Vec3 farPoint = ScreenToWorldPoint({screen, nearClipPlane + 1.0f});
    return Ray{nearPoint, SafeNormalize(farPoint - nearPoint)};
}

}  // namespace engine
