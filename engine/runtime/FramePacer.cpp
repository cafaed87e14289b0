// SPDX-License-Identifier: MIT
#include "engine/runtime/FramePacer.h"

#include <algorithm>

namespace engine {

void FramePacer::SetCap(int framesPerSecond) {
    const int cap = std::max(framesPerSecond, 0);
    if (cap != _cap) _deadline = -1.0;
    _cap = cap;
}

double FramePacer::WaitBeforeNext(double now) {
    if (_cap == 0) return 0.0;
    const double period = 1.0 / static_cast<double>(_cap);
    // The first frame, or a frame more than a whole period late: start the count afresh from now.
    if (_deadline < 0.0 || now > _deadline + period) _deadline = now;
    const double wait = std::max(0.0, _deadline - now);
    _deadline += period;
    return wait;
}

}  // namespace engine
