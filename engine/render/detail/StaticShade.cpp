// SPDX-License-Identifier: MIT
#include "engine/render/detail/StaticShade.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::render_detail {
namespace {
// The most the shadow pass's offset (a factor of 1.5 on the depth slope, 2 units) and the 16-bit map's
// rounding can raise a caster's depth, beyond the slope's share: a few 16-bit steps.
constexpr float kUnitsBound = 8.0f / 65535.0f;
// How surely a texel's centre must lie inside a caster (in texels), and the reach added to a lookup's
// footprint for the rasteriser's fixed-point coordinates.
constexpr float kInside = 0.02f;
constexpr float kReach = 0.02f;

// A point in the map's texels: x and y across (texel centres at half-integers), z its depth in [0, 1].
Vec3 InMap(const Mat4& lightViewProjection, Vec3 world, int size) {
    const Vec4 clip = lightViewProjection * Vec4(world, 1.0f);
    return {(clip.x * 0.5f + 0.5f) * static_cast<float>(size),
            (clip.y * 0.5f + 0.5f) * static_cast<float>(size), clip.z * 0.5f + 0.5f};
}
}  // namespace

void StaticShade::Find(const std::vector<Faces>& lists, const Mat4& lightViewProjection, Vec3 sunDirection,
                       int size, float normalOffset, std::vector<std::vector<std::uint8_t>>& shaded) {
    // The highest depth the map can hold at each texel; 1 (nothing surely drawn) to start, and for good at
    // the outermost texels, which the shadow pass never draws.
    std::vector<float> bound(static_cast<std::size_t>(size) * size, 1.0f);
    const Vec3 toSun = -sunDirection;
    for (const Faces& list : lists) {
        if (!list.casts) continue;
        const std::vector<GpuVertex>& c = *list.corners;
        for (std::size_t t = 0; t + 2 < c.size(); t += 3) {
            const Vec3 a = c[t].position;
            const Vec3 b = c[t + 1].position;
            const Vec3 d = c[t + 2].position;
            // A solid's faces turned from the sun are not drawn into the map: count only those clearly
            // turned toward it.
            const Vec3 out = glm::cross(b - a, d - a);
            if (list.closed && glm::dot(out, toSun) <= 1e-6f * glm::length(out)) continue;
            const Vec3 p0 = InMap(lightViewProjection, a, size);
            const Vec3 p1 = InMap(lightViewProjection, b, size);
            const Vec3 p2 = InMap(lightViewProjection, d, size);
            const float area = (p1.x - p0.x) * (p2.y - p0.y) - (p2.x - p0.x) * (p1.y - p0.y);
            if (std::abs(area) < 1e-6f) continue;
            // Depth across the texels: z = p0.z + dzdx (x - p0.x) + dzdy (y - p0.y).
            const float dzdx = ((p1.z - p0.z) * (p2.y - p0.y) - (p2.z - p0.z) * (p1.y - p0.y)) / area;
            const float dzdy = ((p2.z - p0.z) * (p1.x - p0.x) - (p1.z - p0.z) * (p2.x - p0.x)) / area;
            const float raise = 1.5f * (std::abs(dzdx) + std::abs(dzdy)) + kUnitsBound;
            // Edge functions, scaled to texels and turned so the inside is positive.
            const float sign = area > 0.0f ? 1.0f : -1.0f;
            const Vec3 q[3] = {p0, p1, p2};
            float ex[3], ey[3], ec[3];
            for (int e = 0; e < 3; ++e) {
                const Vec3 from = q[e];
                const Vec3 to = q[(e + 1) % 3];
                const float nx = -(to.y - from.y) * sign;
                const float ny = (to.x - from.x) * sign;
                const float length = std::sqrt(nx * nx + ny * ny);
                ex[e] = nx / length;
                ey[e] = ny / length;
                ec[e] = -(ex[e] * from.x + ey[e] * from.y) - kInside;
            }
            const int x0 = std::max(1, static_cast<int>(std::floor(std::min({p0.x, p1.x, p2.x}))));
            const int x1 = std::min(size - 2, static_cast<int>(std::ceil(std::max({p0.x, p1.x, p2.x}))));
            const int y0 = std::max(1, static_cast<int>(std::floor(std::min({p0.y, p1.y, p2.y}))));
            const int y1 = std::min(size - 2, static_cast<int>(std::ceil(std::max({p0.y, p1.y, p2.y}))));
            for (int y = y0; y <= y1; ++y) {
                const float cy = static_cast<float>(y) + 0.5f;
                for (int x = x0; x <= x1; ++x) {
                    const float cx = static_cast<float>(x) + 0.5f;
                    if (ex[0] * cx + ey[0] * cy + ec[0] < 0.0f || ex[1] * cx + ey[1] * cy + ec[1] < 0.0f ||
                        ex[2] * cx + ey[2] * cy + ec[2] < 0.0f) {
                        continue;
                    }
                    const float z = p0.z + dzdx * (cx - p0.x) + dzdy * (cy - p0.y);
                    // Clipped away by the box's depth, or drawn as it is.
                    if (z < 0.0f || z > 1.0f) continue;
                    float& held = bound[static_cast<std::size_t>(y) * size + x];
                    held = std::min(held, std::min(z + raise, 1.0f));
                }
            }
        }
    }
    shaded.assign(lists.size(), {});
    for (std::size_t l = 0; l < lists.size(); ++l) {
        const Faces& list = lists[l];
        const std::vector<GpuVertex>& c = *list.corners;
        shaded[l].assign(c.size() / 3, 0);
        if (!list.receives) continue;
        for (std::size_t t = 0; t + 2 < c.size(); t += 3) {
            // Each pixel looks up a point among the three corners' lookups (moved by the normal offset),
            // comparing the depth there, clamped to the map's far end.
            Vec3 lo(std::numeric_limits<float>::max());
            Vec3 hi(std::numeric_limits<float>::lowest());
            for (int i = 0; i < 3; ++i) {
                const GpuVertex& v = c[t + i];
                const Vec3 p =
                    InMap(lightViewProjection, v.position + SafeNormalize(v.normal) * normalOffset, size);
                lo = glm::min(lo, p);
                hi = glm::max(hi, p);
            }
            const float ref = std::min(lo.z, 1.0f);
            // The filtered lookup at x reads the texels floor(x - 0.5) and the one after.
            const int x0 = std::clamp(static_cast<int>(std::floor(lo.x - 0.5f - kReach)), 0, size - 1);
            const int x1 = std::clamp(static_cast<int>(std::floor(hi.x - 0.5f + kReach)) + 1, 0, size - 1);
            const int y0 = std::clamp(static_cast<int>(std::floor(lo.y - 0.5f - kReach)), 0, size - 1);
            const int y1 = std::clamp(static_cast<int>(std::floor(hi.y - 0.5f + kReach)) + 1, 0, size - 1);
            if (!(lo.x > -1e6f && hi.x < 1e6f && lo.y > -1e6f && hi.y < 1e6f)) continue;
            bool dark = true;
            for (int y = y0; dark && y <= y1; ++y) {
                const float* row = &bound[static_cast<std::size_t>(y) * size];
                for (int x = x0; x <= x1; ++x) {
                    if (!(ref > row[x] + 1e-6f)) {
                        dark = false;
                        break;
                    }
                }
            }
            shaded[l][t / 3] = dark ? 1 : 0;
        }
    }
}

}  // namespace engine::render_detail
