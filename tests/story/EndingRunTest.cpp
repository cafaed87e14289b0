// SPDX-License-Identifier: MIT
// The story played to each ending through the built game on a fresh device, from its menu and back to it: the
// play button, the opening skipped, two marks on one cat's side of the tally with the debug keys, the
// tutorial (the ginger cat knocks the flower pot off the bookcase and hides in the bedroom box), and then a
// real third catch. The ginger cat, out of the box, walks back into the living room where the granny looks
// for the pot's culprit and is caught: the black cat has won, "CutScene4" comes at once, with no dark. Or the
// ginger cat waits in the box until she calms down and throws the floor lamp while the rival hisses at it:
// the granny catches the rival, the screen darkens, the ginger cat has won and "CutScene3" comes. Either film
// ends on its closing panel, whose MENU button leads back to the menu.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/ScopedSettings.h"
#include "tests/support/Snapshot.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;
using nlohmann::json;
using testing_support::FieldsOf;
using testing_support::NodeAt;
using testing_support::ReadText;

namespace {

// The scenes the log says were loaded, in order.
std::vector<std::string> ScenesLoaded(const std::string& log) {
    std::vector<std::string> scenes;
    const std::string mark = "scene: loaded \"";
    for (std::size_t at = log.find(mark); at != std::string::npos; at = log.find(mark, at + 1)) {
        const std::size_t from = at + mark.size();
        scenes.push_back(log.substr(from, log.find('"', from) - from));
    }
    return scenes;
}

struct EndingCase {
    const char* name;
    const char* script;
    int frames;
    int marksFrame;  // the debug keys' two marks are on the tally
    int catchFrom;   // snapshots every 4 frames from here up to the ending scene
    int catchTo;
    int panelFrame;      // the ending's closing panel is up, just before MENU is pressed
    const char* marked;  // the tally's count for the cat that is caught
    const char* other;
    const char* winEvent;
    const char* loseEvent;
    const char* ending;
    bool darkens;                     // the dark comes before the ending scene
    std::vector<std::string> events;  // the analytics record of the run
};

class EndingRun : public ::testing::TestWithParam<EndingCase> {};

TEST_P(EndingRun, FromTheMenuToTheEndingAndBack) {
    const EndingCase& c = GetParam();
    std::string dumpAt = std::to_string(c.marksFrame);
    for (int frame = c.catchFrom; frame <= c.catchTo; frame += 4) dumpAt += "," + std::to_string(frame);
    dumpAt += "," + std::to_string(c.panelFrame) + "," + std::to_string(c.frames);

    testing_support::TempDir dir;
    const fs::path dump = dir.Path() / "out.json";
    const fs::path log = dir.Path() / "log.txt";
    const fs::path data = dir.Path() / "data";
    // A player who agreed to analytics (the menu asks nothing, and the run's reports are written) and was
    // once asked for a review (getting out of the box brings no review sheet), but never finished the
    // tutorial.
    testing_support::StoreSettings(data, {{"analytics_consent", 1}, {"reviewRequested", 1}});
    const std::string command = std::string(GP_GINGERPAW_EXE) + " --headless --mute --frames " +
                                std::to_string(c.frames) + " --dump-at " + dumpAt + " --input " +
                                GP_STORY_SCRIPTS + "/" + c.script + " --dump " + dump.string() +
                                " --data-dir " + data.string() + " > " + log.string() + " 2>&1";
    const int status = std::system(command.c_str());
    const std::string text = ReadText(log);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << text;
    EXPECT_EQ(ScenesLoaded(text),
              (std::vector<std::string>{"MainMenu", "CutScene1", "StoryScene", c.ending, "MainMenu"}))
        << text;
    EXPECT_EQ(text.find("missing reference"), std::string::npos) << text;

    // The record of the run: the story started, the objects knocked by the player, and the winner reported
    // once.
    std::vector<std::string> events;
    std::ifstream record(data / "analytics-primary.jsonl");
    for (std::string line; std::getline(record, line);) events.push_back(json::parse(line)["name"]);
    EXPECT_EQ(events, c.events);
    for (const std::string& event : events) EXPECT_NE(event, c.loseEvent);

    std::ifstream in(dump);
    const json snapshots = json::parse(in);
    ASSERT_GE(snapshots.size(), 4u);
    const json& marks = snapshots.front();
    ASSERT_EQ(marks["scene"], "StoryScene");
    const json tally = FieldsOf(NodeAt(marks, "/Story/Tally"), "BadsCount");
    EXPECT_EQ(tally[c.marked], 2);
    EXPECT_EQ(tally[c.other], 0);
    // The fresh device is taught first: the pot's instruction is up, and the store keeps the tutorial done.
    EXPECT_EQ(FieldsOf(NodeAt(marks, "/Story/Tutorial"), "Tutorial")["tutorialStage"], 0);
    EXPECT_EQ(NodeAt(marks, "/Player/PlayCanvas/HelpCanvas/PotStep")["active"], true);
    EXPECT_NE(ReadText(data / "prefs.json").find("\"TutorialComplete\""), std::string::npos);

    // From the catch to the ending: the dark shows in the house only on the way to the ginger cat's win, and
    // the ending scene opens on its film, its closing panel not yet up.
    bool dark = false;
    bool reached = false;
    for (std::size_t i = 1; i + 2 < snapshots.size(); ++i) {
        const json& snapshot = snapshots[i];
        if (snapshot["scene"] == "StoryScene") {
            EXPECT_FALSE(reached) << "back in the house at frame " << snapshot["frame"];
            dark = dark || NodeAt(snapshot, "/FadeCanvas/DarkImage").value("active", false);
            continue;
        }
        EXPECT_EQ(snapshot["scene"], c.ending);
        if (!reached) {
            EXPECT_EQ(NodeAt(snapshot, "/CutScene/UI/End")["active"], false) << snapshot["frame"];
        }
        reached = true;
    }
    EXPECT_TRUE(reached) << "the ending came within the frames";
    EXPECT_EQ(dark, c.darkens);

    // The film ends on its closing panel and waits; its MENU button leads back to the menu.
    const json& panel = snapshots[snapshots.size() - 2];
    ASSERT_EQ(panel["scene"], c.ending);
    EXPECT_EQ(NodeAt(panel, "/CutScene/UI/End")["active"], true);
    EXPECT_EQ(NodeAt(panel, "/CutScene/UI/SkipButton")["active"], false);
    EXPECT_EQ(snapshots.back()["scene"], "MainMenu");
}

INSTANTIATE_TEST_SUITE_P(Endings, EndingRun,
                         ::testing::Values(EndingCase{"BlackCatWins",
                                                      "black_cat_wins_run.json",
                                                      1290,
                                                      150,
                                                      560,
                                                      680,
                                                      1180,
                                                      "badCountGingerCat",
                                                      "badCountBlackCat",
                                                      "StorySceneCompleteBlackCatWin",
                                                      "StorySceneCompleteGingerCatWin",
                                                      "CutScene4",
                                                      false,
                                                      {"StartStoryScene", "ActionObject",
                                                       "StorySceneCompleteBlackCatWin"}},
                                           EndingCase{"GingerCatWins",
                                                      "ginger_cat_wins_run.json",
                                                      3510,
                                                      150,
                                                      2500,
                                                      2700,
                                                      3400,
                                                      "badCountBlackCat",
                                                      "badCountGingerCat",
                                                      "StorySceneCompleteGingerCatWin",
                                                      "StorySceneCompleteBlackCatWin",
                                                      "CutScene3",
                                                      true,
                                                      {"StartStoryScene", "ActionObject", "ActionObject",
                                                       "StorySceneCompleteGingerCatWin"}}),
                         [](const ::testing::TestParamInfo<EndingCase>& param) { return param.param.name; });

}  // namespace
