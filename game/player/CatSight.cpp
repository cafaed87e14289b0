// SPDX-License-Identifier: MIT
#include "game/player/CatSight.h"

#include <span>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "engine/ui/UiKeepClear.h"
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

// The triangles of the object's solid colliders (on its node and below it), in the world. Kept between
// calls: the prompt asks every frame, and the lists only grow to the largest object.
std::vector<engine::Vec3> shapeVertices;
std::vector<int> shapeIndices;
std::vector<engine::Vec3> screenCorners;  // the shape's corners as screen points, for ScreenBounds

const std::vector<engine::Vec3>& ShapeVertices(const engine::Node& object) {
    shapeVertices.clear();
    shapeIndices.clear();
    for (const engine::Collider* collider : object.GetComponentsInChildren<engine::Collider>()) {
        if (collider->IsLive() && !collider->isTrigger)
            collider->AppendTriangles(shapeVertices, shapeIndices);
    }
    return shapeVertices;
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
    const std::vector<engine::Vec3>& vertices = ShapeVertices(object);
    engine::Vec2 low{0.0f};
    engine::Vec2 high{0.0f};
    bool any = false;
    auto take = [&](engine::Vec3 screen) {
        const engine::Vec2 point{screen.x, screen.y};
        low = any ? glm::min(low, point) : point;
        high = any ? glm::max(high, point) : point;
        any = true;
    };
    if (vertices.empty()) {
        const engine::Vec3 screen = _eyes.WorldToScreenPoint(object.GetTransform().Position());
        if (!(screen.z > _eyes.nearClipPlane)) return false;
        take(screen);
        out = engine::Rect{low, high - low};
        return true;
    }
    // The shape's own corners, not those of the box round it: seen from near, the box's front corners spread
    // far wider on the screen than the object does. Where the shape reaches behind the camera (a box the cat
    // stands at), its edges are cut where they cross the near plane, so the rectangle is what the view holds.
    const float nearest = _eyes.nearClipPlane * 1.01f;
    std::vector<engine::Vec3>& screens = screenCorners;
    screens.clear();
    for (const engine::Vec3& vertex : vertices) screens.push_back(_eyes.WorldToScreenPoint(vertex));
    for (const engine::Vec3& screen : screens) {
        if (screen.z > nearest) take(screen);
    }
    for (std::size_t t = 0; t + 2 < shapeIndices.size(); t += 3) {
        for (int e = 0; e < 3; ++e) {
            const auto i = static_cast<std::size_t>(shapeIndices[t + static_cast<std::size_t>(e)]);
            const auto j = static_cast<std::size_t>(shapeIndices[t + static_cast<std::size_t>((e + 1) % 3)]);
            const float zi = screens[i].z;
            const float zj = screens[j].z;
            if ((zi > nearest) == (zj > nearest)) continue;
            const float along = (zi - nearest) / (zi - zj);
            take(_eyes.WorldToScreenPoint(glm::mix(vertices[i], vertices[j], along)));
        }
    }
    if (!any) return false;
    out = engine::Rect{low, high - low};
    return true;
}

bool CatSight::PlaceBeside(engine::UiRect& button, const engine::Node& object) const {
    if (!InView(object)) return false;
    static std::vector<engine::Rect> controls;
    controls.clear();
    engine::CollectControlRects(button, controls);
    engine::CollectKeepClearRects(button.GetScene(), controls);
    engine::Rect covered{};
    engine::Vec2 middle{0.0f};
    const bool whole = ScreenBounds(object, covered);
    if (whole) {
        middle = covered.Center();
    } else {
        // No corner or edge of its shape before the camera (a look point in view between them): the button
        // goes by that point.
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
