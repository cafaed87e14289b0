// SPDX-License-Identifier: MIT
#pragma once
#include <vector>

#include "engine/core/Math.h"

namespace engine::detail {

// A y-axis capsule (caps included in `height`) as triangles, placed by `toWorld`, appended to the lists.
void AppendCapsuleTriangles(const Mat4& toWorld, float radius, float height, std::vector<Vec3>& vertices,
                            std::vector<int>& indices);

}  // namespace engine::detail
