// SPDX-License-Identifier: MIT
// The story house played as a player plays it, headless, through the real executable. The rival walks its
// round from the bedroom through the kitchen into the living room, where it stops to hiss at the player cat;
// the player cat throws the floor lamp and slips away to the bedroom. The crash freezes the rival where it
// stands; the noise draws the granny, she finds the black cat there and catches it, and the tally shows its
// mark.
#include <gtest/gtest.h>

#include <cmath>

#include <sys/wait.h>
#include <cstdlib>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "tests/support/ScopedSettings.h"
#include "tests/support/Snapshot.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;
using nlohmann::json;
using testing_support::Distance;
using testing_support::FieldsOf;
using testing_support::NodesOf;

namespace {

// The nodes of a snapshot whose action object has acted.
std::set<std::string> Activated(const json& snapshot) {
    std::set<std::string> paths;
    for (const json& node : snapshot["nodes"]) {
        for (const json& component : node["components"]) {
            if (component["fields"].value("activated", false)) paths.insert(node["path"].get<std::string>());
        }
    }
    return paths;
}

}  // namespace

TEST(RivalCatchRun, TheGrannyDrawnByThePlayersMischiefCatchesTheRivalAndTheTallyMarksIt) {
    testing_support::TempDir dir;
    const fs::path dump = dir.Path() / "out.json";
    const fs::path data = dir.Path() / "data";
    // A player who agreed to analytics (the run's reports are written) and finished the tutorial on an
    // earlier visit (the house is not taught again).
    testing_support::StoreSettings(data, {{"analytics_consent", 1}, {"TutorialComplete", 1}});
    // Frames: 1300 the rival hisses, 1560 the catch is made, 2400 play has come back.
    const std::string command =
        std::string(GP_GINGERPAW_EXE) +
        " --headless --scene StoryScene --frames 2400 --dump-at 1300,1560,2400 --input " +
        GP_STORY_SCRIPTS "/rival_catch_run.json --dump " + dump.string() + " --data-dir " + data.string() +
        " > " + (dir.Path() / "log.txt").string() + " 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0) << std::ifstream(dir.Path() / "log.txt").rdbuf();

    std::ifstream in(dump);
    const json snapshots = json::parse(in);
    ASSERT_EQ(snapshots.size(), 3u);
    auto before = NodesOf(snapshots[0]);
    auto caught = NodesOf(snapshots[1]);
    auto after = NodesOf(snapshots[2]);

    EXPECT_EQ(FieldsOf(before["/Cast/BlackCat"], "CatOpponent")["currentState"], "Hissing");
    EXPECT_EQ(FieldsOf(caught["/Cast/BlackCat"], "CatOpponent")["currentState"], "Suspending")
        << "the crash froze it where the granny found it";
    EXPECT_EQ(FieldsOf(caught["/Cast/Granny"], "GrannyStory")["phase"], "Caught");

    const json tally = FieldsOf(after["/Story/Tally"], "BadsCount");
    EXPECT_EQ(tally["badCountBlackCat"], 1);
    EXPECT_EQ(tally["badCountGingerCat"], 0);
    const std::string icons = "/Player/PlayCanvas/TallyBar/Cats/";
    EXPECT_EQ(FieldsOf(before[icons + "BlackCat"], "UiRect")["anchoredPosition"][0], -300.0f);
    EXPECT_EQ(FieldsOf(after[icons + "BlackCat"], "UiRect")["anchoredPosition"][0], -100.0f)
        << "a third of the way along the bar";
    EXPECT_EQ(FieldsOf(after[icons + "GingerCat"], "UiRect")["anchoredPosition"][0], -300.0f);

    // Play came back after the film, and the rival walks on to the next waypoint of its round.
    EXPECT_EQ(FieldsOf(after["/Cast/Granny"], "GrannyStory")["grannyMood"], "Normal");
    const json rival = FieldsOf(after["/Cast/BlackCat"], "CatOpponent");
    EXPECT_NE(rival["currentState"], "Suspending");
    EXPECT_EQ(rival["currentWaypointIndex"], 1);
    EXPECT_EQ(FieldsOf(before["/Cast/BlackCat"], "CatOpponent")["currentWaypointIndex"], 0);
    EXPECT_GT(Distance(after["/Cast/BlackCat"]["position"], caught["/Cast/BlackCat"]["position"]), 1.0f)
        << "it walked on from where it was caught";
    EXPECT_EQ(after["/Cast/BlackCat"]["active"], true);

    // The rival knocked nothing over: the lamp is the only object that acted, and the only one reported.
    std::set<std::string> acted = Activated(snapshots[2]);
    for (const std::string& path : Activated(snapshots[0])) acted.erase(path);
    EXPECT_EQ(acted, (std::set<std::string>{"/House/LivingRoom/FloorLamp"}));
    std::ifstream events(data / "analytics-primary.jsonl");
    std::vector<std::string> objects;
    for (std::string line; std::getline(events, line);) {
        const json event = json::parse(line);
        if (event["name"] == "ActionObject") objects.push_back(event["parameters"].begin().key());
    }
    EXPECT_EQ(objects, (std::vector<std::string>{"LampAction"}));
}
