// SPDX-License-Identifier: MIT
#pragma once
#include "engine/core/Math.h"

namespace engine {

// A half-line: where it starts and which way it goes (unit length).
struct Ray {
    Vec3 origin{0.0f};
    Vec3 direction{0.0f, 0.0f, 1.0f};

    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
