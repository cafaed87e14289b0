// SPDX-License-Identifier: MIT
// Recorded runs of the game, kept with the state hash of every frame they went through: played again, each
// must go through the very same states, bit for bit. When a change of the game's behaviour makes one differ,
// the failure names the first frame that differs and the first node and field that do (scripts/golden
// records them again once the change is meant).
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "engine/runtime/HashLog.h"
#include "tests/support/ScopedSettings.h"
#include "tests/support/Snapshot.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {
struct Replay {
    const char* name;  // <name>.input.json and <name>.hashes beside this file
    int frames;
};

void PrintTo(const Replay& replay, std::ostream* out) {
    *out << replay.name << " (" << replay.frames << " frames)";
}

class GoldenReplay : public ::testing::TestWithParam<Replay> {};

TEST_P(GoldenReplay, GoesThroughTheSameStatesAsWhenItWasRecorded) {
    const Replay& replay = GetParam();
    const fs::path folder = GP_REPLAYS;
    testing_support::TempDir dir;
    const fs::path data = dir.Path() / "data";
    const fs::path hashes = dir.Path() / "hashes.txt";
    const fs::path log = dir.Path() / "log.txt";
    // A player who answered the analytics question and was asked for a review: the menu asks nothing, and
    // leaving a box asks nothing either.
    testing_support::StoreSettings(data, {{"analytics_consent", 1}, {"reviewRequested", 1}});
    const std::string command = std::string(GP_GINGERPAW_EXE) + " --headless --mute --seed 1 --frames " +
                                std::to_string(replay.frames) + " --input " +
                                (folder / (std::string(replay.name) + ".input.json")).string() +
                                " --hash-file " + hashes.string() + " --data-dir " + data.string() + " > " +
                                log.string() + " 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << testing_support::ReadText(log);

    std::string error;
    const auto expected = engine::HashLog::Read(folder / (std::string(replay.name) + ".hashes"), error);
    ASSERT_TRUE(expected) << error;
    const auto actual = engine::HashLog::Read(hashes, error);
    ASSERT_TRUE(actual) << error;
    ASSERT_EQ(expected->ticks.size(), static_cast<std::size_t>(replay.frames));
    const auto difference = engine::FirstDifference(*expected, *actual);
    EXPECT_FALSE(difference) << replay.name << ": " << *difference;
}

INSTANTIATE_TEST_SUITE_P(Runs, GoldenReplay,
                         ::testing::Values(Replay{"sandbox_loop", 1275}, Replay{"story_black_cat_wins", 1290},
                                           Replay{"story_ginger_cat_wins", 3510}),
                         [](const ::testing::TestParamInfo<Replay>& param) {
                             std::string name = param.param.name;
                             std::erase(name, '_');
                             return name;
                         });
}  // namespace
