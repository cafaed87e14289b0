// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "app/GameRun.h"
#include "app/Options.h"
#include "engine/core/Time.h"
#include "tests/support/CapturingLog.h"
#include "tests/support/TempDir.h"

using testing_support::TempDir;

// Command line options are checked at three depths: parsed alone, turned into a frame limit that
// drives the global game clock without a game, and passed to whole headless runs whose exit code,
// log and JSON dump are then read back. Parsing yields an optional that is empty on failure, with
// the reason in the error string, so the tests assert it before dereferencing. The clock is shared
// by the process, so the tests that step it by hand reset it before and after.
TEST(CommandLine, ParsesTheHeadlessRunOptions) {
    std::string error;
    const auto options =
        app::ParseOptions({"--headless", "--scene", "Hello", "--frames", "12", "--seed", "9", "--size",
                           "800x600", "--dump", "out.json", "--dump-at", "3,7", "--render-scale", "0.7"},
                          error);
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(options->renderScale, 0.7f);
    EXPECT_TRUE(options->headless);
    EXPECT_EQ(options->scene, "Hello");
    EXPECT_EQ(*options->frames, 12);
    EXPECT_EQ(options->seed, 9u);
    EXPECT_EQ(options->width, 800);
    EXPECT_EQ(options->height, 600);
    // No --fixed-step was given: --headless brings its own step of 1/60 s.
    EXPECT_EQ(options->fixedStep, 1.0 / 60.0);
    EXPECT_EQ(options->dumpAt, (std::set<std::int64_t>{3, 7}));
}

// Each case pairs the arguments with a piece of the message they must produce. Some values are
// refused although they read as numbers, such as "inf" and "nan", and "2s" is refused for what
// trails the number. Where --frames fixes the end of the run, dump frames past it are refused at
// parsing, and the message names just those: of 3, 8 and 9 with 7 frames, 8 and 9.
TEST(CommandLine, RefusesBadOptionsWithAClearMessage) {
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"--frames", "0"}, "--frames expects a whole number from 1"},
        {{"--frames"}, "--frames needs a value"},
        {{"--size", "big"}, "--size expects WIDTHxHEIGHT"},
        {{"--fixed-step", "-1"}, "--fixed-step expects seconds"},
        {{"--seconds", "0"}, "--seconds expects a positive number"},
        {{"--seconds", "inf"}, "--seconds expects a positive number"},
        {{"--seconds", "2s"}, "--seconds expects a positive number"},
        {{"--dump-at", "1,,2"}, "--dump-at expects frame numbers"},
        {{"--dump-at", "3"}, "--dump-at needs --dump FILE"},
        {{"--headless", "--screenshot", "s.png"}, "--screenshot needs a window"},
        {{"--render-scale", "0.2"}, "--render-scale expects a number from 0.25 to 1"},
        {{"--render-scale", "1.5"}, "--render-scale expects a number from 0.25 to 1"},
        {{"--render-scale", "nan"}, "--render-scale expects a number from 0.25 to 1"},
        {{"--dump", "d.json", "--dump-at", "3,8,9", "--frames", "7"},
         "--dump-at frame(s) 8, 9 come after the last frame (--frames 7)"},
        {{"--wat"}, "unknown option \"--wat\""},
    };
    for (const auto& [args, message] : cases) {
        std::string error;
        EXPECT_FALSE(app::ParseOptions(args, error));
        // The message is searched for as a substring, so text around it may change without
        // breaking the case.
        EXPECT_NE(error.find(message), std::string::npos) << error;
    }
}

TEST(CommandLine, AHeadlessRunDumpsTheListedFrames) {
    TempDir dir;
    const auto dumpFile = dir.Path() / "dump.json";
    std::string error;
    auto options = app::ParseOptions({"--headless", "--frames", "5", "--data-dir", dir.Path().string(),
                                      "--dump", dumpFile.string(), "--dump-at", "2,5"},
                                     error);
    ASSERT_TRUE(options) << error;
    // The log has to be capturing before the run starts, or the failure output below would have
    // nothing to show.
    testing_support::CapturingLog log;
    ASSERT_EQ(app::RunGame(*options), 0) << log.All();
    std::ifstream in(dumpFile);
    const nlohmann::json dump = nlohmann::json::parse(in);
    // Frames 2 and 5 give one snapshot each, in that order; the assertion stops the test before
    // the indexing below could go past the end.
    ASSERT_EQ(dump.size(), 2u);
    EXPECT_EQ(dump[0]["frame"], 2);
    EXPECT_EQ(dump[1]["frame"], 5);
    EXPECT_NEAR(dump[1]["time"].get<double>(), 5.0 / 60.0, 1e-4);
    EXPECT_FALSE(dump[1]["scene"].get<std::string>().empty());
    ASSERT_FALSE(dump[1]["nodes"].empty());
    const auto& node = dump[1]["nodes"][0];
    for (const char* key : {"path", "active", "position", "rotation", "euler", "components"}) {
        EXPECT_TRUE(node.contains(key)) << key;
    }
}

// The parser takes any scene name, so the failure comes from the run itself, as exit code 1 with
// the name in the log.
TEST(CommandLine, AnUnknownStartSceneIsAnErrorNotACrash) {
    TempDir dir;
    std::string error;
    auto options = app::ParseOptions(
        {"--headless", "--frames", "2", "--scene", "NoSuchScene", "--data-dir", dir.Path().string()}, error);
    ASSERT_TRUE(options);
    testing_support::CapturingLog log;
    EXPECT_EQ(app::RunGame(*options), 1);
    EXPECT_GE(log.Count("NoSuchScene"), 1);
}

// With --seconds in place of --frames, the same kind of out-of-range dump frame passes the parser
// and is reported when the run ends.
TEST(CommandLine, ADumpFrameTheRunNeverReachesFailsTheRunAndKeepsTheOthers) {
    TempDir dir;
    const auto dumpFile = dir.Path() / "dump.json";
    std::string error;
    // Six frames of 1/60 s; frames 9 and 40 are never reached.
    auto options = app::ParseOptions({"--headless", "--seconds", "0.1", "--data-dir", dir.Path().string(),
                                      "--dump", dumpFile.string(), "--dump-at", "2,9,40"},
                                     error);
    ASSERT_TRUE(options) << error;
    testing_support::CapturingLog log;
    EXPECT_EQ(app::RunGame(*options), 1);
    EXPECT_EQ(log.Count("dump: --dump-at frame(s) 9, 40 never reached (the run ended after frame 6)"), 1)
        << log.All();
    // The failed run must still have written its file, holding the one frame it did reach.
    std::ifstream in(dumpFile);
    const nlohmann::json dump = nlohmann::json::parse(in);
    ASSERT_EQ(dump.size(), 1u);
    EXPECT_EQ(dump[0]["frame"], 2);
}

// A run by game time stops on the frame whose time is nearest the limit, however long it is: a half-hour or
// three-hour headless run neither stops early nor runs on.
TEST(CommandLine, ARunBySecondsStopsOnTheFrameItAmountsTo) {
    struct Case {
        std::vector<std::string> args;
        std::int64_t frames;
    };
    // The frame count is seconds divided by step, rounded to the nearest: 1 / 0.3 is 3.33, so 3,
    // and 1 / 0.0166667 is just under 60, so 60. At least one frame runs, since 0.001 s is only
    // 0.06 of a frame. With both limits given the smaller wins: 20 s would be 1200 frames, so 90
    // holds, while 0.5 s ends at 30.
    const Case cases[] = {
        {{"--headless", "--seconds", "1800"}, 108000},
        {{"--headless", "--seconds", "10800"}, 648000},
        {{"--headless", "--seconds", "1", "--fixed-step", "0.0166667"}, 60},
        {{"--headless", "--seconds", "1", "--fixed-step", "0.3"}, 3},
        {{"--headless", "--seconds", "0.001"}, 1},
        {{"--headless", "--seconds", "20", "--frames", "90"}, 90},
        {{"--headless", "--seconds", "0.5", "--frames", "90"}, 30},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto options = app::ParseOptions(c.args, error);
        ASSERT_TRUE(options) << error;
        // The third argument is the number of seconds in every case, which tells the cases apart
        // in a failure.
        EXPECT_EQ(app::LastFrame(*options), c.frames) << c.args[2];
        engine::Time::Reset();
        while (!app::ReachedLimit(*options)) engine::Time::Advance(options->fixedStep);
        // Stepping the clock must agree with the computed last frame, even after 648000 additions
        // of the step.
        EXPECT_EQ(engine::Time::FrameCount(), c.frames) << c.args[2];
    }
    engine::Time::Reset();
}

TEST(CommandLine, ARunBySecondsAtRealFrameTimeStopsWhenTheGameClockGetsThere) {
    std::string error;
    const auto options = app::ParseOptions({"--seconds", "7200"}, error);
    ASSERT_TRUE(options) << error;
    // Without --headless no fixed step is set, so the last frame can't be known ahead and the
    // limit has to be judged by the clock.
    EXPECT_FALSE(app::LastFrame(*options));
    engine::Time::Reset();
    const double frameTimes[] = {0.012, 0.02, 0.018};  // 0.05 s every three frames
    std::int64_t frames = 0;
    while (!app::ReachedLimit(*options)) engine::Time::Advance(frameTimes[frames++ % 3]);
    // 7200 s is 144000 rounds of 0.05 s, three frames each: 432000 frames. Rounding error gathered
    // over that many uneven steps must not add or drop a frame.
    EXPECT_EQ(frames, 7200 * 60);
    engine::Time::Reset();
}

// With --dump but no --dump-at, the run writes one snapshot, of its final frame: 0.5 s at 1/60 s
// is frame 30.
TEST(CommandLine, AHeadlessRunBySecondsDumpsItsLastFrame) {
    TempDir dir;
    const auto dumpFile = dir.Path() / "dump.json";
    std::string error;
    auto options = app::ParseOptions(
        {"--headless", "--seconds", "0.5", "--data-dir", dir.Path().string(), "--dump", dumpFile.string()},
        error);
    ASSERT_TRUE(options) << error;
    testing_support::CapturingLog log;
    ASSERT_EQ(app::RunGame(*options), 0) << log.All();
    std::ifstream in(dumpFile);
    const nlohmann::json dump = nlohmann::json::parse(in);
    ASSERT_EQ(dump.size(), 1u);
    EXPECT_EQ(dump[0]["frame"], 30);
    // Compared exactly, so a clock that let rounding errors build up over the 30 steps would fail
    // here.
    EXPECT_EQ(dump[0]["time"].get<double>(), 0.5);
}
