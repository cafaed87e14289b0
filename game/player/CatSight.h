// SPDX-License-Identifier: MIT
#pragma once
#include <array>

#include "engine/core/Math.h"
#include "engine/ui/UiRect.h"

namespace engine {
class Camera;
class Node;
class UiRect;
}  // namespace engine

namespace game {

// What the cat sees through its eyes, a camera: whether an object stands in the view, whether the view
// reaches it past walls and furniture, and where it lies on the screen. The action prompt and the hide button
// offer only what the cat can see.
//
// An object is looked at in a few points of its shape: the centre of the bounds of its colliders (on its node
// and below it) and the middles of their top and bottom; an object without colliders is looked at in its
// origin. It is in view when one of those points
// lies in front of the camera and on the screen, kViewMargin of the screen's height clear of every edge. It
// is seen when, for one point in view, a ray from the camera toward the point first meets the object itself
// (its node or a node below it), or meets nothing before the point. The cat's own body and trigger volumes
// never block the view.
class CatSight {
public:
    static constexpr float kViewMargin = 0.1f;  // of the screen's height, kept clear at each edge
    static constexpr float kReachedSlack =
        0.03f;  // a ray stopped this close before a point reached it, units
    static constexpr float kButtonGap =
        16.0f;  // canvas units between a placed button and what it keeps clear of

    // An object's bounds in the world: the box around its colliders, or its origin alone without any.
    struct Bounds {
        engine::Vec3 min{0.0f};
        engine::Vec3 max{0.0f};
        engine::Vec3 Center() const { return (min + max) * 0.5f; }
    };

    explicit CatSight(const engine::Camera& eyes) : _eyes(eyes) {}

    // Whether a world point is in front of the camera and on the screen, clear of its edges.
    bool InView(engine::Vec3 point) const;
    // Whether one of the object's points is in view.
    bool InView(const engine::Node& object) const;
    // Whether the object is in view and not hidden behind anything else.
    bool Sees(const engine::Node& object) const;
    // The screen rectangle (pixels) round what the view holds of its colliders: their corners in front of the
    // camera and the points where their edges cross its near plane (its origin without colliders). False when
    // none of it lies in front of the camera.
    bool ScreenBounds(const engine::Node& object, engine::Rect& out) const;
    // Puts an on-screen button beside the object: as near the middle of it as it can stand, inside its
    // parent, without covering the object or any on-screen control of its canvas (it gives up the object
    // first when there is no such place, never the controls). False, and the button is left where it was,
    // when the object is not in view.
    bool PlaceBeside(engine::UiRect& button, const engine::Node& object) const;

    static Bounds WorldBounds(const engine::Node& object);

private:
    // The points an object is looked at; returns how many of `points` it filled.
    static int LookPoints(const engine::Node& object, std::array<engine::Vec3, 3>& points);
    // Whether the ray from the camera toward `point` reaches it or meets `object` first.
    bool Reaches(const engine::Node& object, engine::Vec3 point) const;

    const engine::Camera& _eyes;  // the camera the cat sees through
};

}  // namespace game
