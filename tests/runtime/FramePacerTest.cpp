// SPDX-License-Identifier: MIT
// The frame-rate cap on a simulated clock: a loop whose frames take `work` seconds, waiting as the pacer
// says, runs no faster than its cap, as fast as its work allows below it, and never bursts after a slow
// frame.
#include <gtest/gtest.h>

#include <vector>

#include "engine/runtime/FramePacer.h"

namespace {
// Frames started in `seconds` of a loop whose every frame's work takes `work`, paced by `pacer`.
int FramesIn(engine::FramePacer& pacer, double seconds, double work) {
    double clock = 0.0;
    int frames = 0;
    while (clock < seconds) {
        ++frames;
        clock += work;
        clock += pacer.WaitBeforeNext(clock);
    }
    return frames;
}
}  // namespace

TEST(FramePacer, RunsNoFasterThanItsCapAndAsFastAsTheWorkAllowsBelowIt) {
    struct Case {
        int cap;
        double work;      // seconds of work a frame
        int least, most;  // frames in 10 s
    };
    for (const Case& c : std::vector<Case>{
             {30, 0.002, 299, 301},   // quick frames held at 30
             {60, 0.002, 599, 601},   // and at 60
             {0, 0.002, 4999, 5001},  // unlimited: the work alone decides
             {60, 0.025, 399, 401},   // work slower than the cap: 40 a second, no waiting
             {30, 0.0333, 299, 301},  // work just at the cap
         }) {
        engine::FramePacer pacer;
        pacer.SetCap(c.cap);
        const int frames = FramesIn(pacer, 10.0, c.work);
        EXPECT_GE(frames, c.least) << c.cap << " fps, " << c.work << " s a frame";
        EXPECT_LE(frames, c.most) << c.cap << " fps, " << c.work << " s a frame";
    }
}

TEST(FramePacer, ASlowFrameIsNotMadeUpForWithABurst) {
    engine::FramePacer pacer;
    pacer.SetCap(30);
    double clock = 0.0;
    for (int i = 0; i < 10; ++i) clock += 0.002 + pacer.WaitBeforeNext(clock + 0.002);
    // A frame of half a second, then quick ones: the next frame comes at once, the ones after a period apart.
    clock += 0.5;
    std::vector<double> starts;
    for (int i = 0; i < 4; ++i) {
        clock += pacer.WaitBeforeNext(clock);
        starts.push_back(clock);
        clock += 0.002;
    }
    for (std::size_t i = 2; i < starts.size(); ++i)
        EXPECT_NEAR(starts[i] - starts[i - 1], 1.0 / 30.0, 1e-6) << i;
}

TEST(FramePacer, AChangedCapTakesHoldFromTheNextFrame) {
    engine::FramePacer pacer;
    pacer.SetCap(60);
    EXPECT_EQ(FramesIn(pacer, 2.0, 0.001) / 2, 60);
    pacer.SetCap(30);
    EXPECT_EQ(FramesIn(pacer, 2.0, 0.001) / 2, 30);
    pacer.SetCap(-5);  // nonsense: unlimited
    EXPECT_EQ(pacer.Cap(), 0);
    EXPECT_EQ(pacer.WaitBeforeNext(1.0), 0.0);
}
