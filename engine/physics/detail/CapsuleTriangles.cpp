// SPDX-License-Identifier: MIT
#include "engine/physics/detail/CapsuleTriangles.h"

#include <algorithm>
#include <cmath>

namespace engine::detail {

void AppendCapsuleTriangles(const Mat4& toWorld, float radius, float height, std::vector<Vec3>& vertices,
                            std::vector<int>& indices) {
    constexpr int kHalfRings = 3;  // latitude bands per cap
    constexpr int kSegments = 8;   // around the axis
    const float half = std::max(0.0f, height * 0.5f - radius);
    const int base = static_cast<int>(vertices.size());
    const int rows = 2 * (kHalfRings + 1);
    for (int row = 0; row < rows; ++row) {
        // Rows 0..kHalfRings run from the top pole to the top equator, the rest from the bottom equator to the
        // bottom pole; the band between the two equators is the cylinder.
        const bool top = row <= kHalfRings;
        const float phi = kPi * 0.5f * static_cast<float>(top ? row : row - 1) / kHalfRings;
        const float y = radius * std::cos(phi) + (top ? half : -half);
        const float ring = radius * std::sin(phi);
        for (int segment = 0; segment < kSegments; ++segment) {
            const float theta = 2.0f * kPi * static_cast<float>(segment) / kSegments;
            vertices.push_back(Vec3(toWorld * Vec4(ring * std::cos(theta), y, ring * std::sin(theta), 1.0f)));
        }
    }
    for (int row = 0; row + 1 < rows; ++row) {
        for (int segment = 0; segment < kSegments; ++segment) {
            const int a = base + row * kSegments + segment;
            const int b = base + row * kSegments + (segment + 1) % kSegments;
            const int c = a + kSegments;
            const int d = b + kSegments;
            indices.insert(indices.end(), {a, b, c, b, d, c});
        }
    }
}

}  // namespace engine::detail
