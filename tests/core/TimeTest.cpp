// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>

#include "engine/core/Time.h"

using engine::Time;

namespace {
constexpr double kSixtieth = 1.0 / 60.0;
constexpr std::int64_t kTenHours = 10 * 3600 * 60;  // frames of 1/60 s
// One tick of the clock, 2 to the power of -kTickBits seconds. The tests use it as the largest
// rounding error they accept.
const double kTick = std::ldexp(1.0, -Time::kTickBits);

// The clock is static and shared by all tests, time scale included. Resetting on both ends gives
// each test a clock at zero and leaves none of its state behind, even when a failed ASSERT leaves
// the test early.
struct FreshClock {
    FreshClock() { Time::Reset(); }
    ~FreshClock() { Time::Reset(); }
};
}  // namespace

TEST(GameClock, AfterNFramesOfAFixedStepReadsNTimesTheStep) {
    const double steps[] = {kSixtieth, 1.0 / 30.0, 0.02, 1.0 / 144.0, 0.0166667};
    const std::int64_t checks[] = {1, 59, 60, 61, 6000, 108000};
    for (double step : steps) {
        FreshClock clock;
        std::int64_t frame = 0;
        // The clock runs on from one check to the next: `frame` is not set back, so the second
        // check adds 58 frames to the first.
        for (std::int64_t check : checks) {
            while (frame < check) {
                Time::Advance(step);
                ++frame;
            }
            EXPECT_EQ(Time::FrameCount(), check);
            // The tolerance is one tick for the whole run and not one per frame, so after 108000
            // frames the rounding of single steps must not have added up.
            EXPECT_NEAR(Time::Now(), static_cast<double>(check) * step, kTick) << step << " x " << check;
            EXPECT_EQ(Time::RealTime(), Time::Now()) << "no time scale: real and game time agree";
            EXPECT_FLOAT_EQ(Time::DeltaTime(), static_cast<float>(step));
        }
    }
}

// A limit that is a whole number of frames compares the same at every moment of a long session: 60 frames of
// 1/60 s are never a hair under a second apart (where a tap would still act) nor 30 of them over half a
// second.
TEST(GameClock, WholeSecondsOfFramesAreExactlyThatApartAllSessionLong) {
    FreshClock clock;
    // 61 slots hold the current reading and the 60 before it. With 60, the reading of 60 frames
    // ago would share its slot with the one just written. At frame 60 the current reading goes to
    // slot 60 and is compared with slot 0.
    std::array<double, 61> readings{};  // the last 61 readings, by frame number modulo 61
    readings[0] = Time::Now();
    std::int64_t notASecond = 0;
    std::int64_t notAHalf = 0;
    std::int64_t firstBad = -1;
    for (std::int64_t frame = 1; frame <= kTenHours; ++frame) {
        Time::Advance(kSixtieth);
        const double now = Time::Now();
        readings[static_cast<std::size_t>(frame % 61)] = now;
        // The comparison is exact on purpose: a gap of a hair under or over one second counts as a
        // fault. Faults are counted and checked once after the loop, so a broken clock does not
        // print a message for each of two million frames.
        if (frame >= 60 && now - readings[static_cast<std::size_t>((frame - 60) % 61)] != 1.0) {
            ++notASecond;
            if (firstBad < 0) firstBad = frame;
        }
        if (frame >= 30 && now - readings[static_cast<std::size_t>((frame - 30) % 61)] != 0.5) ++notAHalf;
    }
    EXPECT_EQ(notASecond, 0) << "first at frame " << firstBad;
    EXPECT_EQ(notAHalf, 0);
}

TEST(GameClock, TenHoursInItStillTellsSixtiethsOfASecondApart) {
    FreshClock clock;
    for (std::int64_t frame = 0; frame < kTenHours; ++frame) Time::Advance(kSixtieth);
    // 2160000 frames of 1/60 s make 36000 s, to the last bit.
    EXPECT_EQ(Time::Now(), 36000.0);
    double before = Time::Now();
    for (int frame = 1; frame <= 3; ++frame) {
        Time::Advance(kSixtieth);
        // At 36000 a float can step only by 1/256 s, about 0.004 s, which would blur frames of
        // 0.0167 s. The tolerance of 1e-9 rules that out.
        EXPECT_NEAR(Time::Now() - before, kSixtieth, 1e-9) << frame;
        before = Time::Now();
    }
    EXPECT_GT(Time::Now(), 36000.0 + 3.0 * kSixtieth - 1e-9);
}

// Real frame times vary; they add up without the drift a running sum of floats has.
TEST(GameClock, FramesOfVaryingLengthAddUpExactly) {
    FreshClock clock;
    const double lengths[] = {0.01, 0.02, 0.03, 0.014, 0.026};  // 0.1 s every five frames
    const std::int64_t frames = 3 * 3600 * 50;                  // three hours of them
    for (std::int64_t frame = 0; frame < frames; ++frame) Time::Advance(lengths[frame % 5]);
    // 540000 frames are 108000 rounds of 0.1 s. The sum has to be exact although none of the five
    // lengths has an exact binary form.
    EXPECT_EQ(Time::Now(), 10800.0);
    EXPECT_EQ(Time::RealTime(), 10800.0);
}

TEST(GameClock, FollowsTheTimeScaleAndForetellsTheNextReading) {
    FreshClock clock;
    struct Phase {
        float scale;
        double step;
        int frames;
        double gameSeconds;  // game time these frames add
    };
    // The game time is frames times step times scale: 120 frames of 1/60 s at scale 0.5 add 1 s,
    // and 10 of 0.05 s at scale 2 add 1 s as well. The phase with scale 0 adds real time alone.
    const Phase phases[] = {
        {1.0f, kSixtieth, 90, 1.5}, {0.5f, kSixtieth, 120, 1.0}, {0.0f, kSixtieth, 30, 0.0},
        {2.0f, 0.05, 10, 1.0},      {1.0f, 0.025, 40, 1.0},
    };
    double game = 0.0;
    double real = 0.0;
    for (const Phase& phase : phases) {
        Time::SetTimeScale(phase.scale);
        for (int frame = 0; frame < phase.frames; ++frame) {
            // NowAfter has to be asked before Advance, with the same step and scale. The two must
            // agree exactly, not just closely.
            const double foretold = Time::NowAfter(phase.step);
            Time::Advance(phase.step);
            ASSERT_EQ(Time::Now(), foretold) << "scale " << phase.scale << ", frame " << frame;
        }
        game += phase.gameSeconds;
        real += phase.frames * phase.step;
        // The clock is not reset between phases, so this also shows that a new scale leaves the
        // time already counted alone. The expected sums are multiples of 0.5, which a double holds
        // exactly.
        EXPECT_EQ(Time::Now(), game) << "scale " << phase.scale;
        EXPECT_NEAR(Time::RealTime(), real, kTick) << "scale " << phase.scale;
        EXPECT_FLOAT_EQ(Time::DeltaTime(), static_cast<float>(phase.step * phase.scale));
        EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), static_cast<float>(phase.step));
    }
}

TEST(GameClock, ANegativeOrBrokenFrameTimeAddsNothing) {
    FreshClock clock;
    Time::Advance(0.5);
    // NaN compares false with everything, so a plain test for "less than zero" would let it
    // through, and one NaN added to the clock would spoil all later readings.
    for (double bad : {-1.0, std::nan("")}) {
        Time::Advance(bad);
        EXPECT_EQ(Time::Now(), 0.5);
        EXPECT_EQ(Time::DeltaTime(), 0.0f);
    }
    // The two bad frames add no time but still count as frames.
    EXPECT_EQ(Time::FrameCount(), 3);
    Time::Reset();
    EXPECT_EQ(Time::Now(), 0.0);
    EXPECT_EQ(Time::FrameCount(), 0);
}
