// SPDX-License-Identifier: MIT
#pragma once
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// Lines other modules draw over the scene for developers (colliders, the navigation mesh, paths), shown
// while the debug view is on (F3 in a windowed run). Modules add their segments every frame they want them
// seen, best only while IsEnabled(); the renderer draws them at the end of the frame's 3D pass and drops
// them. Nothing is kept while the view is off, so headless runs collect nothing.
class DebugLines {
public:
    struct Segment {
        Vec3 from{0.0f};
        Vec3 to{0.0f};
        Color color{1.0f};
    };

    static bool IsEnabled() { return _enabled; }
    static void SetEnabled(bool enabled);
    static void Toggle() { SetEnabled(!_enabled); }

    // One segment for this frame (ignored while the view is off).
    static void Add(Vec3 from, Vec3 to, Color color);
    // The twelve edges of a box given by its centre, half extents and rotation.
    static void AddBox(Vec3 centre, Vec3 halfExtents, Quat rotation, Color color);
    // Three short crossing lines at a point.
    static void AddCross(Vec3 point, float size, Color color);

    static const std::vector<Segment>& Segments() { return _segments; }
    // The renderer calls this once it has drawn the frame's lines.
    static void Clear() { _segments.clear(); }

private:
    static inline bool _enabled = false;           // the view is on
    static inline std::vector<Segment> _segments;  // this frame's lines
};

}  // namespace engine
