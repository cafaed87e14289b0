// SPDX-License-Identifier: MIT
#pragma once

namespace engine {

// Holds a loop to at most `cap` frames a second (the player's frame-rate cap: fewer frames, less battery):
// told the clock once a frame, after the frame's work, it says how long to wait before the next frame
// starts. Frames that take longer than their share are not made up for with a burst afterwards beyond one
// frame. A cap of 0 never waits.
class FramePacer {
public:
    // 0: unlimited; a negative cap counts as 0.
    void SetCap(int framesPerSecond);
    int Cap() const { return _cap; }

    // Seconds to wait before the next frame starts, given the clock `now` (seconds) at the end of this one.
    double WaitBeforeNext(double now);

private:
    int _cap = 0;             // frames a second at most, 0 unlimited
    double _deadline = -1.0;  // when the next frame may start; < 0: not yet known
};

}  // namespace engine
