// SPDX-License-Identifier: MIT
#pragma once
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Mesh.h"

namespace engine {

enum class PrimitiveShape { Box, RoundedBox, Cylinder, Cone, Sphere, Capsule, Extrusion };

// The description of one primitive, centred on its local origin; cylinders, cones and capsules stand along +y,
// an extrusion's outline lies in the x-y plane and is pushed out along z.
struct PrimitiveDesc {
    PrimitiveShape shape = PrimitiveShape::Box;
    Vec3 size{1.0f};          // box, rounded box: full extents
    float radius = 0.5f;      // rounded box: corner radius; cylinder, cone (bottom), sphere, capsule
    float topRadius = 0.0f;   // cone: radius at the top (0: a point)
    float height = 1.0f;      // cylinder, cone, capsule (whole length, caps included)
    float depth = 0.1f;       // extrusion: thickness along z
    int segments = 12;        // around the axis (sphere, capsule, cylinder, cone) or per rounded edge
    int rings = 6;            // sphere: from pole to pole; capsule: per cap
    std::vector<Vec2> outline;  // extrusion: a simple polygon (no crossing edges), either winding
};

// Builds the primitive's faces (white) into a new mesh. An extrusion whose outline cannot be triangulated
// comes back empty, with `error` set.
Mesh BuildPrimitive(const PrimitiveDesc& desc, std::string& error);

// Splits a simple polygon into triangles (index triples, counter-clockwise). False when the outline has fewer
// than three points or is not a simple polygon.
bool TriangulateOutline(const std::vector<Vec2>& outline, std::vector<int>& triangles);

}  // namespace engine
