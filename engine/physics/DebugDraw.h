// SPDX-License-Identifier: MIT
#pragma once
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// Plain geometry for the developer's debug view: coloured segments and triangles in world space, filled by the
// physics world (colliders, contacts), the navigation mesh and agents' paths, drawn by the renderer. Holds no
// GL state; clear and refill it when a fresh picture is wanted.
struct DebugDrawList {
    struct Line {
        Vec3 from{0.0f};  // world start point
        Vec3 to{0.0f};    // world end point
        Color color{1.0f};  // rgba, 0..1
    };
    struct Triangle {
        Vec3 a{0.0f};  // world corners, counter-clockwise seen from the front
        Vec3 b{0.0f};
        Vec3 c{0.0f};
        Color color{1.0f};  // rgba, 0..1; translucent for surfaces that should not hide the scene
    };

    std::vector<Line> lines;          // segments to draw as lines
    std::vector<Triangle> triangles;  // filled triangles

    void AddLine(Vec3 from, Vec3 to, Color color) { lines.push_back({from, to, color}); }
    void AddTriangle(Vec3 a, Vec3 b, Vec3 c, Color color) { triangles.push_back({a, b, c, color}); }
    void Clear() {
        lines.clear();
        triangles.clear();
    }
};

}  // namespace engine
