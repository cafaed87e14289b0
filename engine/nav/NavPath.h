// SPDX-License-Identifier: MIT
#pragma once
#include <vector>

#include "engine/core/Math.h"

namespace engine {

enum class NavPathStatus {
    Complete,  // reaches the goal
    Partial,   // ends at the reachable point nearest the goal
    Invalid,   // no path: start or goal off the mesh, or no mesh
};

// A path on the navigation mesh as the corners an agent walks through, start and end included.
struct NavPath {
    NavPathStatus status = NavPathStatus::Invalid;
    std::vector<Vec3> corners;  // world points on the mesh surface, in walking order

    // Summed length of the corner segments, units.
    float Length() const {
        float length = 0.0f;
        for (std::size_t i = 1; i < corners.size(); ++i) length += glm::distance(corners[i - 1], corners[i]);
        return length;
    }
};

// Where a straight walk along the mesh surface is stopped by the mesh's edge.
struct NavRaycastHit {
    Vec3 point{0.0f};   // on the edge, world space
    Vec3 normal{0.0f};  // of the edge, horizontal, facing the walker
    float distance = 0.0f;  // from the start, units
};

}  // namespace engine
