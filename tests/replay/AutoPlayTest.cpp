// SPDX-License-Identifier: MIT
// The game playing itself, through the built game: the bot's run is nothing but player input (its recording
// played back without the bot goes through the very same states), the menu starts it after a minute without
// a touch or a key, and a player's touch or key takes the game back from it.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/runtime/HashLog.h"
#include "tests/support/ScopedSettings.h"
#include "tests/support/Snapshot.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;
using nlohmann::json;
using testing_support::FieldsOf;
using testing_support::NodeAt;
using testing_support::ReadText;

namespace {
struct GameRun {
    int status = -1;
    std::string log;
};
// Runs the built game headless with `args` in a data folder where the analytics question was answered.
GameRun Play(const fs::path& dir, const std::string& args) {
    const fs::path data = dir / "data";
    testing_support::StoreSettings(data, {{"analytics_consent", 1}});
    const fs::path log = dir / "log.txt";
    const std::string command = std::string(GP_GINGERPAW_EXE) + " --headless --mute --no-analytics " + args +
                                " --data-dir " + data.string() + " > " + log.string() + " 2>&1";
    const int status = std::system(command.c_str());
    GameRun run;
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.log = ReadText(log);
    return run;
}
int Count(const std::string& text, const std::string& what) {
    int count = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++count;
    return count;
}
void WriteText(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}
}  // namespace

TEST(AutoPlay, ItsRunRecordedAndPlayedBackWithoutItGoesThroughTheSameStates) {
    testing_support::TempDir dir;
    const fs::path record = dir.Path() / "record.json";
    const fs::path botHashes = dir.Path() / "bot.hashes";
    const fs::path replayHashes = dir.Path() / "replay.hashes";
    const fs::path dump = dir.Path() / "dump.json";
    const GameRun bot = Play(dir.Path(), "--frames 1500 --hash-items-every 30 --bot sandbox --record " +
                                             record.string() + " --hash-file " + botHashes.string() +
                                             " --dump " + dump.string() + " --dump-at 400,1500");
    ASSERT_EQ(bot.status, 0) << bot.log;
    EXPECT_EQ(Count(bot.log, "scene: loaded \"SandboxScene\""), 1) << bot.log;

    // The bot worked the controls: it wrote the cat's input record, and it tapped the menu's buttons.
    const json events = json::parse(ReadText(record));
    int sets = 0;
    int taps = 0;
    for (const json& event : events) {
        if (event.value("set", "") == "TovrinInputs") ++sets;
        if (event.value("touch", "") == "began") ++taps;
        EXPECT_FALSE(event.contains("call")) << "the bot calls no game operation: " << event.dump();
    }
    EXPECT_GT(sets, 100);
    EXPECT_GE(taps, 1);
    // It went somewhere: the cat is not where it stood soon after the house was loaded.
    const json snapshots = json::parse(ReadText(dump));
    ASSERT_EQ(snapshots.size(), 2u);
    const json early = NodeAt(snapshots[0], "/Player/PlayerCat");
    const json late = NodeAt(snapshots[1], "/Player/PlayerCat");
    ASSERT_TRUE(early.contains("position") && late.contains("position")) << bot.log;
    EXPECT_GT(testing_support::Distance(early["position"], late["position"]), 1.0f);

    const GameRun replay =
        Play(dir.Path() / "again", "--frames 1500 --hash-items-every 30 --input " + record.string() +
                                       " --hash-file " + replayHashes.string());
    ASSERT_EQ(replay.status, 0) << replay.log;
    EXPECT_EQ(Count(replay.log, "autoplay:"), 0) << "no bot in the replay";
    std::string error;
    const auto expected = engine::HashLog::Read(botHashes, error);
    ASSERT_TRUE(expected) << error;
    const auto actual = engine::HashLog::Read(replayHashes, error);
    ASSERT_TRUE(actual) << error;
    EXPECT_EQ(actual->ticks.size(), 1500u);
    const auto difference = engine::FirstDifference(*expected, *actual);
    EXPECT_FALSE(difference) << *difference;
}

TEST(AutoPlay, TheMenuPlaysItselfAfterAMinuteWithoutATouchOrAKey) {
    struct Case {
        const char* name;
        std::string script;  // the player's input in the menu
        bool attract;        // the game plays itself within 70 s
    };
    const Case cases[] = {
        {"untouched", "[]", true},
        // A key at 30 s starts the minute again: 70 s is too early.
        {"a key at 30 s",
         R"([{"frame": 1800, "key": "K", "down": true}, {"frame": 1802, "key": "K", "down": false}])", false},
        // A touch on the empty menu background does the same.
        {"a touch at 30 s",
         R"([{"frame": 1800, "touch": "began", "id": 1, "x": 40, "y": 40},
             {"frame": 1803, "touch": "ended", "id": 1, "x": 40, "y": 40}])",
         false},
    };
    for (const Case& c : cases) {
        testing_support::TempDir dir;
        const fs::path script = dir.Path() / "input.json";
        WriteText(script, c.script);
        const GameRun run = Play(dir.Path(), "--frames 4200 --input " + script.string());
        ASSERT_EQ(run.status, 0) << c.name << "\n" << run.log;
        EXPECT_EQ(Count(run.log, "autoplay: the menu starts the game playing itself"), c.attract ? 1 : 0)
            << c.name << "\n"
            << run.log;
        // Playing itself, it starts the menu's mode (the story) as a player would.
        EXPECT_EQ(Count(run.log, "scene: loaded \"CutScene1\""), c.attract ? 1 : 0) << c.name << "\n"
                                                                                    << run.log;
    }
}

TEST(AutoPlay, APlayersTouchOrKeyTakesTheGameBack) {
    struct Case {
        const char* name;
        std::string script;
    };
    const Case cases[] = {
        {"a key", R"([{"frame": 900, "key": "K", "down": true}, {"frame": 902, "key": "K", "down": false}])"},
        {"a touch", R"([{"frame": 900, "touch": "began", "id": 1, "x": 640, "y": 500},
                        {"frame": 903, "touch": "ended", "id": 1, "x": 640, "y": 500}])"},
    };
    for (const Case& c : cases) {
        testing_support::TempDir dir;
        const fs::path script = dir.Path() / "input.json";
        WriteText(script, c.script);
        const fs::path dump = dir.Path() / "dump.json";
        const GameRun run = Play(dir.Path(), "--frames 1500 --bot sandbox --input " + script.string() +
                                                 " --dump " + dump.string() + " --dump-at 1200,1500");
        ASSERT_EQ(run.status, 0) << c.name << "\n" << run.log;
        EXPECT_EQ(Count(run.log, "autoplay: a player's touch or key takes over"), 1) << c.name << "\n"
                                                                                     << run.log;
        // Nobody works the controls any more: the cat's input record stays let go and the cat stays put.
        const json snapshots = json::parse(ReadText(dump));
        ASSERT_EQ(snapshots.size(), 2u);
        for (const json& snapshot : snapshots) {
            const json record = FieldsOf(NodeAt(snapshot, "/Player/PlayerCat"), "TovrinInputs");
            EXPECT_EQ(record["move"], json::array({0.0, 0.0})) << c.name;
            EXPECT_EQ(record["sprint"], false) << c.name;
        }
        const json before = NodeAt(snapshots[0], "/Player/PlayerCat")["position"];
        const json after = NodeAt(snapshots[1], "/Player/PlayerCat")["position"];
        EXPECT_LT(testing_support::Distance(before, after), 0.05f) << c.name;
    }
}
