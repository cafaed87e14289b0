// SPDX-License-Identifier: MIT
#pragma once
#include "engine/core/Math.h"

namespace engine {

// What a camera shows: where it stands, where it looks and how wide.
struct CameraPose {
    Vec3 position{0.0f};
    Quat rotation = kIdentity;
    float fieldOfView = 60.0f;  // vertical, degrees
};

}  // namespace engine
