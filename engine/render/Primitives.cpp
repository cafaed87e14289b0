// SPDX-License-Identifier: MIT
#include "engine/render/Primitives.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// The convex primitives are generated as grids whose winding depends on the parametrisation; turning each
// face away from the centre makes every one of them face outwards.
void FaceOutwards(Mesh& mesh) {
    // Every three consecutive positions are one triangle, with no index list between them.
    for (std::size_t i = 0; i + 2 < mesh.positions.size(); i += 3) {
        const Vec3 centre = (mesh.positions[i] + mesh.positions[i + 1] + mesh.positions[i + 2]) / 3.0f;
        // Seen from the origin, an outward face of a convex shape around it has its centre on the
        // side its normal points to, so a negative dot product means the face looks inwards.
        // Swapping two corners reverses the winding, and the normals are negated to match.
        if (glm::dot(mesh.normals[i], centre) < 0.0f) {
            std::swap(mesh.positions[i + 1], mesh.positions[i + 2]);
            mesh.normals[i] = mesh.normals[i + 1] = mesh.normals[i + 2] = -mesh.normals[i];
        }
    }
}

// Triangulates a grid of points, rows by columns, quad by quad.
void AddGrid(Mesh& mesh, const std::vector<std::vector<Vec3>>& grid) {
    // Writing r + 1 < size() instead of r < size() - 1 keeps an empty grid from wrapping round. R
    // rows of C points give (R - 1) * (C - 1) quads.
    for (std::size_t r = 0; r + 1 < grid.size(); ++r) {
        for (std::size_t c = 0; c + 1 < grid[r].size(); ++c) {
            mesh.AddQuad(grid[r][c], grid[r][c + 1], grid[r + 1][c + 1], grid[r + 1][c]);
        }
    }
}

// Corners 0 to 3 lie at -z and 4 to 7 at +z in the same order. The quads run clockwise as seen
// from outside, so the box depends on the FaceOutwards pass in BuildPrimitive.
void BuildBox(Mesh& mesh, Vec3 size) {
    const Vec3 h = size * 0.5f;
    const Vec3 p[8] = {{-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, h.y, -h.z}, {-h.x, h.y, -h.z},
                       {-h.x, -h.y, h.z},  {h.x, -h.y, h.z},  {h.x, h.y, h.z},  {-h.x, h.y, h.z}};
    mesh.AddQuad(p[0], p[1], p[2], p[3]);
    mesh.AddQuad(p[5], p[4], p[7], p[6]);
    mesh.AddQuad(p[4], p[0], p[3], p[7]);
    mesh.AddQuad(p[1], p[5], p[6], p[2]);
    mesh.AddQuad(p[3], p[2], p[6], p[7]);
    mesh.AddQuad(p[4], p[5], p[1], p[0]);
}

// Coordinates along one axis of a rounded box: the corner arc, then the flat middle, then the other arc.
std::vector<float> RoundedAxis(float half, float radius, int segments) {
    // The values ascend from -half to half. For half 1, radius 0.25 and 2 segments they are -1,
    // -0.927, -0.75, 0.75, 0.927 and 1.
    std::vector<float> coords;
    const float inner = half - radius;
    for (int k = 0; k <= segments; ++k) {
        coords.push_back(-inner - radius * std::cos(0.5f * kPi * static_cast<float>(k) / static_cast<float>(segments)));
    }
    for (int k = segments; k >= 0; --k) {
        coords.push_back(inner + radius * std::cos(0.5f * kPi * static_cast<float>(k) / static_cast<float>(segments)));
    }
    // When the radius equals the half extent the flat middle vanishes and both arcs end at 0.
    // Dropping the repeat avoids a strip of faces without width, and comparing neighbours is
    // enough because the values are in order.
    coords.erase(std::unique(coords.begin(), coords.end(), [](float a, float b) { return std::abs(a - b) < 1e-6f; }),
                 coords.end());
    return coords;
}

void BuildRoundedBox(Mesh& mesh, Vec3 size, float radius, int segments) {
    const Vec3 h = size * 0.5f;
    // The radius cannot exceed the smallest half extent: a size of (2, 1, 2) limits 0.8 to 0.5. A
    // radius near zero takes the plain box, since its arcs would collapse onto the edges.
    radius = std::clamp(radius, 0.0f, std::min({h.x, h.y, h.z}));
    if (radius <= 1e-5f) {
        BuildBox(mesh, size);
        return;
    }
    const Vec3 inner = h - Vec3(radius);
    const std::vector<float> axes[3] = {RoundedAxis(h.x, radius, segments), RoundedAxis(h.y, radius, segments),
                                        RoundedAxis(h.z, radius, segments)};
    // Each face of the box is a grid over the two other axes; each grid point is pulled onto the rounded
    // surface: the nearest point of the inner box plus the radius toward the original point.
    for (int axis = 0; axis < 3; ++axis) {
        const int u = (axis + 1) % 3;
        const int v = (axis + 2) % 3;
        // Both sides use the same grid order and so wind in opposite ways as seen from outside;
        // FaceOutwards settles that later.
        for (float side : {-1.0f, 1.0f}) {
            std::vector<std::vector<Vec3>> grid;
            for (float a : axes[u]) {
                std::vector<Vec3> row;
                for (float b : axes[v]) {
                    Vec3 p(0.0f);
                    p[axis] = side * h[axis];
                    p[u] = a;
                    p[v] = b;
                    // On this axis p lies a full radius outside the inner box, so p - core is
                    // never zero. Over the flat middle the point stays put; with half extents 1
                    // and radius 0.25, the corner (1, 1, 1) has its core at 0.75 and moves to
                    // about 0.894 on each axis.
                    const Vec3 core = glm::clamp(p, -inner, inner);
                    row.push_back(core + SafeNormalize(p - core) * radius);
                }
                grid.push_back(std::move(row));
            }
            AddGrid(mesh, grid);
        }
    }
}

// Each segment adds one side quad and a triangle of each cap, fanned from the cap's centre. Equal
// radii make a cylinder, and a top radius of 0 draws t0 and t1 together into the apex.
void BuildFrustum(Mesh& mesh, float bottomRadius, float topRadius, float height, int segments) {
    const float y0 = -0.5f * height;
    const float y1 = 0.5f * height;
    for (int i = 0; i < segments; ++i) {
        const float a0 = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments);
        const float a1 = 2.0f * kPi * static_cast<float>(i + 1) / static_cast<float>(segments);
        const Vec3 d0{std::cos(a0), 0.0f, std::sin(a0)};
        const Vec3 d1{std::cos(a1), 0.0f, std::sin(a1)};
        const Vec3 b0 = d0 * bottomRadius + Vec3(0.0f, y0, 0.0f);
        const Vec3 b1 = d1 * bottomRadius + Vec3(0.0f, y0, 0.0f);
        const Vec3 t0 = d0 * topRadius + Vec3(0.0f, y1, 0.0f);
        const Vec3 t1 = d1 * topRadius + Vec3(0.0f, y1, 0.0f);
        mesh.AddQuad(b0, b1, t1, t0);
        mesh.AddTriangle(Vec3(0.0f, y0, 0.0f), b1, b0);
        mesh.AddTriangle(Vec3(0.0f, y1, 0.0f), t0, t1);
    }
}

// A sphere split at the equator; the halves move apart by `stretch` (a capsule's straight part).
void BuildRoundBody(Mesh& mesh, float radius, float stretch, int segments, int ringsPerHalf) {
    std::vector<std::vector<Vec3>> grid;
    for (int half = 0; half < 2; ++half) {
        const float offset = half == 0 ? -0.5f * stretch : 0.5f * stretch;
        for (int r = 0; r <= ringsPerHalf; ++r) {
            // The equator is generated twice, as the last row of the lower half and the first of
            // the upper, both at t = 0.5. Their different offsets make the band between them the
            // straight wall of a capsule; with no stretch the rows coincide.
            const float t = static_cast<float>(half * ringsPerHalf + r) / static_cast<float>(2 * ringsPerHalf);
            const float polar = kPi * (1.0f - t);  // from the bottom pole up
            std::vector<Vec3> row;
            // The extra column repeats the first angle, which closes the grid around the axis.
            for (int s = 0; s <= segments; ++s) {
                const float a = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
                row.push_back({radius * std::sin(polar) * std::cos(a), radius * std::cos(polar) + offset,
                               radius * std::sin(polar) * std::sin(a)});
            }
            grid.push_back(std::move(row));
        }
    }
    AddGrid(mesh, grid);
}

// Shoelace formula: positive for a counter-clockwise outline, negative for a clockwise one. The
// counter-clockwise unit square sums to 2 and returns 1.
float SignedArea(const std::vector<Vec2>& points) {
    float area = 0.0f;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const Vec2 a = points[i];
        const Vec2 b = points[(i + 1) % points.size()];
        area += a.x * b.y - b.x * a.y;
    }
    return 0.5f * area;
}

// Twice the signed area of triangle abc, positive when c lies to the left of the line from a to b:
// (0,0), (1,0), (0,1) gives 1.
float Cross2(Vec2 a, Vec2 b, Vec2 c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); }

// The ends of each segment must lie strictly on opposite sides of the other's line, so segments
// that only touch or are collinear do not count as crossing.
bool SegmentsCross(Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
    const float d1 = Cross2(a, b, c);
    const float d2 = Cross2(a, b, d);
    const float d3 = Cross2(c, d, a);
    const float d4 = Cross2(c, d, b);
    return ((d1 > 0.0f && d2 < 0.0f) || (d1 < 0.0f && d2 > 0.0f)) && ((d3 > 0.0f && d4 < 0.0f) || (d3 < 0.0f && d4 > 0.0f));
}

// No two edges that do not share a corner cross.
bool IsSimple(const std::vector<Vec2>& points) {
    const std::size_t n = points.size();
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = i + 2; j < n; ++j) {
            // The first and last edges share point 0, just as neighbours do, which j = i + 2
            // skips. For four points only the pairs 0-2 and 1-3 are tested.
            if (i == 0 && j == n - 1) continue;
            if (SegmentsCross(points[i], points[(i + 1) % n], points[j], points[(j + 1) % n])) return false;
        }
    }
    return true;
}

// The outline is taken by value because it may be reversed here.
bool BuildExtrusion(Mesh& mesh, std::vector<Vec2> outline, float depth, std::string& error) {
    // The side quads and caps below face outwards only for a counter-clockwise outline, and
    // BuildPrimitive does not run FaceOutwards on an extrusion.
    if (SignedArea(outline) < 0.0f) std::reverse(outline.begin(), outline.end());
    std::vector<int> triangles;
    if (!TriangulateOutline(outline, triangles)) {
        error = "expected a simple polygon of three or more points (edges that do not cross)";
        return false;
    }
    const float h = 0.5f * depth;
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
        const Vec2 a = outline[triangles[i]];
        const Vec2 b = outline[triangles[i + 1]];
        const Vec2 c = outline[triangles[i + 2]];
        mesh.AddTriangle({a, h}, {b, h}, {c, h});
        // The back cap swaps b and c so that it faces -z.
        mesh.AddTriangle({a, -h}, {c, -h}, {b, -h});
    }
    for (std::size_t i = 0; i < outline.size(); ++i) {
        const Vec2 p = outline[i];
        const Vec2 q = outline[(i + 1) % outline.size()];
        mesh.AddQuad({p, -h}, {q, -h}, {q, h}, {p, h});
    }
    return true;
}

}  // namespace

bool TriangulateOutline(const std::vector<Vec2>& outline, std::vector<int>& triangles) {
    triangles.clear();
    const int n = static_cast<int>(outline.size());
    if (n < 3 || !IsSimple(outline)) return false;
    // The ring holds indices into the outline, so reversing it fixes the winding while the
    // triangles still refer to the caller's point order.
    std::vector<int> ring(n);
    for (int i = 0; i < n; ++i) ring[i] = i;
    if (SignedArea(outline) < 0.0f) std::reverse(ring.begin(), ring.end());
    // Ear clipping: cut off a convex corner whose triangle holds no other point, until a triangle is left.
    int guard = 0;
    while (ring.size() > 3) {
        const int count = static_cast<int>(ring.size());
        bool clipped = false;
        for (int i = 0; i < count; ++i) {
            const Vec2 a = outline[ring[(i + count - 1) % count]];
            const Vec2 b = outline[ring[i]];
            const Vec2 c = outline[ring[(i + 1) % count]];
            // Reflex and straight corners cannot be ears.
            if (Cross2(a, b, c) <= 1e-9f) continue;
            bool empty = true;
            for (int j = 0; j < count && empty; ++j) {
                const int k = ring[j];
                if (k == ring[(i + count - 1) % count] || k == ring[i] || k == ring[(i + 1) % count]) continue;
                const Vec2 p = outline[k];
                // A point on the triangle's border counts as inside and rules the ear out.
                empty = !(Cross2(a, b, p) >= 0.0f && Cross2(b, c, p) >= 0.0f && Cross2(c, a, p) >= 0.0f);
            }
            if (!empty) continue;
            triangles.insert(triangles.end(), {ring[(i + count - 1) % count], ring[i], ring[(i + 1) % count]});
            // Only the middle corner goes; its neighbours stay for later triangles. The search
            // then restarts, because count and the positions no longer fit the shortened ring.
            // Five points take two cuts and end as three triangles.
            ring.erase(ring.begin() + i);
            clipped = true;
            break;
        }
        // On failure the triangles found so far remain in the list, so callers must go by the
        // result.
        if (!clipped || ++guard > 4 * n) return false;
    }
    triangles.insert(triangles.end(), {ring[0], ring[1], ring[2]});
    return true;
}

Mesh BuildPrimitive(const PrimitiveDesc& desc, std::string& error) {
    Mesh mesh;
    // Fewer than three segments around an axis enclose no volume. The rounded box counts segments
    // per edge instead, so one is enough there.
    const int segments = std::max(desc.segments, 3);
    switch (desc.shape) {
        case PrimitiveShape::Box: BuildBox(mesh, desc.size); break;
        case PrimitiveShape::RoundedBox: BuildRoundedBox(mesh, desc.size, desc.radius, std::max(desc.segments, 1)); break;
        case PrimitiveShape::Cylinder: BuildFrustum(mesh, desc.radius, desc.radius, desc.height, segments); break;
        case PrimitiveShape::Cone: BuildFrustum(mesh, desc.radius, desc.topRadius, desc.height, segments); break;
        case PrimitiveShape::Sphere:
            // Rings count from pole to pole here but the builder wants them per half, so 6 becomes
            // 3, and so does 7. The capsule's count is already per cap.
            BuildRoundBody(mesh, desc.radius, 0.0f, segments, std::max(desc.rings / 2, 1));
            break;
        case PrimitiveShape::Capsule:
            // The height includes both caps: height 2 with radius 0.5 leaves a straight part of 1.
            // A height below twice the radius gives a sphere.
            BuildRoundBody(mesh, desc.radius, std::max(desc.height - 2.0f * desc.radius, 0.0f), segments,
                           std::max(desc.rings, 1));
            break;
        case PrimitiveShape::Extrusion:
            if (!BuildExtrusion(mesh, desc.outline, desc.depth, error)) return Mesh{};
            break;
    }
    // An extrusion may be concave or lie away from the origin, where a correct face can point
    // towards the origin and would be turned wrongly.
    if (desc.shape != PrimitiveShape::Extrusion) FaceOutwards(mesh);
    mesh.RecomputeBounds();
    return mesh;
}

}  // namespace engine
