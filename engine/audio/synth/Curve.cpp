// SPDX-License-Identifier: MIT
#include <cmath>

#include "engine/audio/synth/Recipe.h"

namespace engine::synth {

// Evaluates a piecewise curve by finding the first point at or after the given time and blending
// from the one before. Points must be in time order; outside them the end values hold, and an
// empty curve gives 0.
float Curve::At(float seconds) const {
    if (points.empty()) return 0.0f;
    if (points.size() == 1 || seconds <= points.front().first) return points.front().second;
    if (seconds >= points.back().first) return points.back().second;
    for (std::size_t i = 1; i < points.size(); ++i) {
        const auto& [t1, v1] = points[i];
        if (seconds > t1) continue;
        const auto& [t0, v0] = points[i - 1];
        const float span = t1 - t0;
        const float f = span > 0.0f ? (seconds - t0) / span : 1.0f;
        // Equal times give equal ratios: halfway from 100 to 400 is 200, where a line gives 250.
        if (exponential && v0 > 0.0f && v1 > 0.0f) return v0 * std::pow(v1 / v0, f);
        return v0 + (v1 - v0) * f;
    }
    return points.back().second;
}

Curve Curve::Scaled(float factor) const {
    Curve scaled = *this;
    for (auto& point : scaled.points) point.second *= factor;
    return scaled;
}

}  // namespace engine::synth
