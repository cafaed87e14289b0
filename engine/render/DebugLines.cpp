// SPDX-License-Identifier: MIT
#include "engine/render/DebugLines.h"

#include "engine/core/Log.h"

namespace engine {

// Gathers coloured segments in one static list while the view is on; AddBox and AddCross split
// their shapes into segments and hand them to Add(). Switching off empties the list, and setting
// the current state again does nothing.
void DebugLines::SetEnabled(bool enabled) {
    if (enabled == _enabled) return;
    _enabled = enabled;
    if (!enabled) _segments.clear();
    Log::Info(enabled ? "render: debug lines on" : "render: debug lines off");
}

void DebugLines::Add(Vec3 from, Vec3 to, Color color) {
    if (_enabled) _segments.push_back({from, to, color});
}

void DebugLines::AddBox(Vec3 centre, Vec3 halfExtents, Quat rotation, Color color) {
    if (!_enabled) return;
    Vec3 corner[8];
    for (int i = 0; i < 8; ++i) {
        // Bits 0, 1 and 2 of i pick the side on x, y and z: corner 5 is (+, -, +).
        const Vec3 sign{(i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f};
        corner[i] = centre + rotation * (sign * halfExtents);
    }
    for (int i = 0; i < 8; ++i) {
        for (int bit : {1, 2, 4}) {
            // Joins corners that differ in one bit, from the clear side only, so no edge is added
            // twice: corner 1 joins 3 and 5.
            if (!(i & bit)) Add(corner[i], corner[i | bit], color);
        }
    }
}

void DebugLines::AddCross(Vec3 point, float size, Color color) {
    const float h = 0.5f * size;
    Add(point - Vec3(h, 0.0f, 0.0f), point + Vec3(h, 0.0f, 0.0f), color);
    Add(point - Vec3(0.0f, h, 0.0f), point + Vec3(0.0f, h, 0.0f), color);
    Add(point - Vec3(0.0f, 0.0f, h), point + Vec3(0.0f, 0.0f, h), color);
}

}  // namespace engine
