// SPDX-License-Identifier: MIT
#include "game/player/CatSight.h"

#include <span>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "engine/ui/UiPlacement.h"
#include "game/player/CatPlayer.h"

namespace game {

namespace {

bool IsPartOf(const engine::Node& node, const engine::Node& object) {
    return &node == &object || node.IsDescendantOf(object);
}

bool IsCatsOwnBody(const engine::Node& node) {
    const CatPlayer* cat = CatPlayer::Instance;
    return cat && IsPartOf(node, cat->GetNode());
}

// The corners of the object's solid colliders (on its node and below it), in the world. Kept between calls:
// the prompt asks every frame, and the lists only grow to the largest object.
const std::vector<engine::Vec3>& ShapeVertices(const engine::Node& object) {
    static std::vector<engine::Vec3> vertices;
    static std::vector<int> indices;
    vertices.clear();
    indices.clear();
    for (const engine::Collider* collider : object.GetComponentsInChildren<engine::Collider>()) {
        if (collider->IsLive() && !collider->isTrigger) collider->AppendTriangles(vertices, indices);
    }
    return vertices;
}

}  // namespace

CatSight::Bounds CatSight::WorldBounds(const engine::Node& object) {
    const std::vector<engine::Vec3>& vertices = ShapeVertices(object);
    if (vertices.empty()) {
        const engine::Vec3 origin = object.GetTransform().Position();
        return {origin, origin};
    }
    Bounds bounds{vertices.front(), vertices.front()};
    for (const engine::Vec3& vertex : vertices) {
        bounds.min = glm::min(bounds.min, vertex);
        bounds.max = glm::max(bounds.max, vertex);
    }
    return bounds;
}

int CatSight::LookPoints(const engine::Node& object, std::array<engine::Vec3, 3>& points) {
    const Bounds bounds = WorldBounds(object);
    if (bounds.min == bounds.max) {
        points[0] = bounds.min;
        return 1;
    }
    // The object's shape, not its origin, is what the player sees: an origin may sit on an edge (a door's
    // hinge at the floor) or inside something else. A tenth of the height inside the top and the bottom, so
    // the points lie within the shapes.
    const engine::Vec3 centre = bounds.Center();
    const float inset = (bounds.max.y - bounds.min.y) * 0.1f;
    points[0] = centre;
    points[1] = {centre.x, bounds.max.y - inset, centre.z};
    points[2] = {centre.x, bounds.min.y + inset, centre.z};
    return 3;
}

bool CatSight::InView(engine::Vec3 point) const {
    const engine::Vec3 screen = _eyes.WorldToScreenPoint(point);
    if (!(screen.z > _eyes.nearClipPlane)) return false;
    const engine::Vec2 size = engine::Camera::ScreenSize();
    const float margin = kViewMargin * size.y;
    return screen.x >= margin && screen.x <= size.x - margin && screen.y >= margin &&
           screen.y <= size.y - margin;
}

bool CatSight::InView(const engine::Node& object) const {
    std::array<engine::Vec3, 3> points{};
    const int count = LookPoints(object, points);
    for (int i = 0; i < count; ++i) {
        if (InView(points[static_cast<std::size_t>(i)])) return true;
    }
    return false;
}

bool CatSight::Sees(const engine::Node& object) const {
    std::array<engine::Vec3, 3> points{};
    const int count = LookPoints(object, points);
    for (int i = 0; i < count; ++i) {
        const engine::Vec3 point = points[static_cast<std::size_t>(i)];
        if (InView(point) && Reaches(object, point)) return true;
    }
    return false;
}

bool CatSight::Reaches(const engine::Node& object, engine::Vec3 point) const {
    static std::vector<engine::RaycastHit> hits;
    const engine::Vec3 eye = _eyes.GetTransform().Position();
    const float distance = glm::distance(eye, point);
    if (distance < 1e-4f) return true;
    engine::Physics::World(object.GetScene())
        .RaycastAll(eye, point - eye, distance, hits, engine::Layers::kDefaultRaycastMask,
                    engine::QueryTriggers::Ignore);
    for (const engine::RaycastHit& hit : hits) {
        const engine::Node* node = hit.node.Get();
        if (!node || IsCatsOwnBody(*node)) continue;
        return IsPartOf(*node, object) || hit.distance >= distance - kReachedSlack;
    }
    return true;
}

bool CatSight::ScreenBounds(const engine::Node& object, engine::Rect& out) const {
    // The shape's own corners, not those of the box round it: seen from near, the box's front corners spread
    // far wider on the screen than the object does.
    const std::vector<engine::Vec3>& vertices = ShapeVertices(object);
    const engine::Vec3 origin = object.GetTransform().Position();
    const std::span<const engine::Vec3> corners = vertices.empty() ? std::span<const engine::Vec3>(&origin, 1)
                                                                   : std::span<const engine::Vec3>(vertices);
    engine::Vec2 low{0.0f};
    engine::Vec2 high{0.0f};
    bool first = true;
    for (const engine::Vec3& corner : corners) {
        const engine::Vec3 screen = _eyes.WorldToScreenPoint(corner);
        if (!(screen.z > _eyes.nearClipPlane)) return false;
        const engine::Vec2 point{screen.x, screen.y};
        low = first ? point : glm::min(low, point);
        high = first ? point : glm::max(high, point);
        first = false;
    }
    out = engine::Rect{low, high - low};
    return true;
}

bool CatSight::PlaceBeside(engine::UiRect& button, const engine::Node& object) const {
    if (!InView(object)) return false;
    static std::vector<engine::Rect> controls;
    controls.clear();
    engine::CollectControlRects(button, controls);
    engine::Rect covered{};
    engine::Vec2 middle{0.0f};
    const bool whole = ScreenBounds(object, covered);
    if (whole) {
        middle = covered.Center();
    } else {
        // Partly behind the camera, the object has no screen rectangle: the button goes by a point in view.
        std::array<engine::Vec3, 3> points{};
        const int count = LookPoints(object, points);
        for (int i = count - 1; i >= 0; --i) {
            const engine::Vec3 point = points[static_cast<std::size_t>(i)];
            if (!InView(point)) continue;
            const engine::Vec3 screen = _eyes.WorldToScreenPoint(point);
            middle = {screen.x, screen.y};
        }
    }
    const std::span<const engine::Rect> rather =
        whole ? std::span<const engine::Rect>(&covered, 1) : std::span<const engine::Rect>();
    button.anchoredPosition = engine::PlaceClear(button, middle, controls, rather, kButtonGap);
    return true;
}

}  // namespace game
