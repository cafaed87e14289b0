// SPDX-License-Identifier: MIT
// The story played as a player plays it, through the built game from its menu: the menu's play button (the
// menu opens on the story), the opening cut scene skipped, and in the story house the cat walks up to the
// bookcase and knocks the flower pot off it with the action key. The granny hears it, comes from the kitchen,
// sees the cat, chases and catches it, carries it to her arms, and the cat's mark shows on the tally; then
// play comes back and she walks her routine again.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "tests/support/ScopedSettings.h"
#include "tests/support/Snapshot.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;
using nlohmann::json;
using testing_support::Distance;
using testing_support::FieldsOf;
using testing_support::NodeAt;
using testing_support::ReadText;

namespace {

json Component(const json& node, const std::string& type) {
    for (const json& component : node.value("components", json::array())) {
        if (component["type"] == type) return component;
    }
    return json::object();
}
int Count(const std::string& text, const std::string& what) {
    int count = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++count;
    return count;
}

struct GameRun {
    std::string log;
    std::string analytics;  // the first analytics service's record
    json snapshots;
};

GameRun PlayStory(const std::string& script, int frames, const std::string& dumpAt) {
    testing_support::TempDir dir;
    const fs::path dump = dir.Path() / "out.json";
    const fs::path log = dir.Path() / "log.txt";
    const fs::path data = dir.Path() / "data";
    // A player who agreed to analytics (the run's reports are written) and finished the tutorial on an
    // earlier visit (the house is not taught again).
    testing_support::StoreSettings(data, {{"analytics_consent", 1}, {"TutorialComplete", 1}});
    const std::string command = std::string(GP_GINGERPAW_EXE) + " --headless --mute --frames " +
                                std::to_string(frames) + " --dump-at " + dumpAt + " --input " +
                                GP_STORY_SCRIPTS + "/" + script + " --dump " + dump.string() +
                                " --data-dir " + data.string() + " > " + log.string() + " 2>&1";
    const int status = std::system(command.c_str());
    GameRun run;
    run.log = ReadText(log);
    run.analytics = ReadText(data / "analytics-primary.jsonl");
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << run.log;
    std::ifstream in(dump);
    if (in) run.snapshots = json::parse(in);
    return run;
}

std::string Phase(const json& snapshot) {
    return FieldsOf(NodeAt(snapshot, "/Cast/Granny"), "GrannyStory").value("phase", "");
}

}  // namespace

TEST(StoryRun, FromTheMenuTheCatKnocksThePotIsSeenChasedCaughtAndCarriedAndEarnsAMark) {
    // A snapshot every 25 frames from the story house's first moments to well after play has come back, and
    // every 5 around the pot's fall: her look round before she spots the cat can be shorter than 25.
    std::string dumpAt;
    for (int frame = 125; frame <= 900; frame += frame >= 250 && frame < 350 ? 5 : 25)
        dumpAt += (dumpAt.empty() ? "" : ",") + std::to_string(frame);
    const GameRun run = PlayStory("story_pot_run.json", 900, dumpAt);

    // The menu, the opening skipped, the story house, and no ending.
    EXPECT_EQ(Count(run.log, "scene: loaded \"MainMenu\""), 1) << run.log;
    EXPECT_EQ(Count(run.log, "scene: loaded \"CutScene1\""), 1) << run.log;
    EXPECT_EQ(Count(run.log, "scene: loaded \"StoryScene\""), 1) << run.log;
    EXPECT_EQ(Count(run.log, "scene: loaded \"CutScene"), 1) << "no ending yet\n" << run.log;
    EXPECT_EQ(Count(run.log, "missing reference"), 0) << run.log;
    EXPECT_EQ(Count(run.log, "MaxChasingTimeLimit") + Count(run.log, "MaxWalkingTimeLimit"), 0) << run.log;
    EXPECT_EQ(Count(run.analytics, "\"StartStoryScene\""), 1) << run.analytics;
    EXPECT_EQ(Count(run.analytics, "\"ActionObject\",\"parameters\":{\"FlowerPot\""), 1)
        << "the cat knocked the pot itself\n"
        << run.analytics;

    ASSERT_GE(run.snapshots.size(), 30u);
    for (const json& snapshot : run.snapshots) ASSERT_EQ(snapshot["scene"], "StoryScene");
    const json& first = run.snapshots.front();
    EXPECT_EQ(Phase(first), "Routine");
    EXPECT_EQ(FieldsOf(NodeAt(first, "/Story/Tally"), "BadsCount")["badCountGingerCat"], 0);

    // Her phases come in the order of the story: she hears, looks, chases, catches, and walks on.
    const char* const order[] = {"Investigating", "Chasing", "Caught", "Routine"};
    std::size_t at = 0;
    std::size_t firstOf[4] = {};
    for (std::size_t step = 0; step < 4; ++step) {
        while (at < run.snapshots.size() && Phase(run.snapshots[at]) != order[step]) ++at;
        ASSERT_LT(at, run.snapshots.size()) << "she never came to " << order[step];
        firstOf[step] = at;
    }
    const json& chasing = run.snapshots[firstOf[1]];
    EXPECT_EQ(FieldsOf(NodeAt(chasing, "/Cast/Granny"), "GrannyStory")["cat"], "/Player/PlayerCat");
    EXPECT_EQ(FieldsOf(NodeAt(chasing, "/House/LivingRoom/FlowerPot"), "FlowerPot")["broke"], true);

    // Half a second into the catch the cat is in her arms, it cannot walk, and its mark is on the bar.
    ASSERT_LT(firstOf[2] + 1, firstOf[3]) << "she held the cat for more than one snapshot";
    const json& held = run.snapshots[firstOf[2] + 1];
    const json cat = NodeAt(held, "/Player/PlayerCat");
    EXPECT_LT(Distance(cat["position"], NodeAt(held, "/Cast/Granny/CatchedPos")["position"]), 0.02f);
    EXPECT_EQ(Component(cat, "CharacterMover")["enabled"], false);
    EXPECT_EQ(FieldsOf(NodeAt(held, "/Story/Tally"), "BadsCount")["badCountGingerCat"], 1);

    // Play has come back: one mark for the ginger cat, its head a third of the way along the bar and on top.
    const json& last = run.snapshots.back();
    EXPECT_EQ(Phase(last), "Routine");
    EXPECT_EQ(Component(NodeAt(last, "/Player/PlayerCat"), "CharacterMover")["enabled"], true);
    const json tally = FieldsOf(NodeAt(last, "/Story/Tally"), "BadsCount");
    EXPECT_EQ(tally["badCountGingerCat"], 1);
    EXPECT_EQ(tally["badCountBlackCat"], 0);
    const json ginger = FieldsOf(NodeAt(last, "/Player/PlayCanvas/TallyBar/Cats/GingerCat"), "UiRect");
    const json black = FieldsOf(NodeAt(last, "/Player/PlayCanvas/TallyBar/Cats/BlackCat"), "UiRect");
    EXPECT_NEAR(ginger["anchoredPosition"][0].get<float>(), -100.0f, 0.01f);
    EXPECT_NEAR(black["anchoredPosition"][0].get<float>(), -300.0f, 0.01f);
    std::vector<std::string> icons;
    for (const json& node : last["nodes"]) {
        const std::string path = node["path"];
        if (path.rfind("/Player/PlayCanvas/TallyBar/Cats/", 0) == 0)
            icons.push_back(path.substr(path.rfind('/') + 1));
    }
    EXPECT_EQ(icons, (std::vector<std::string>{"BlackCat", "GingerCat"})) << "the ginger head drawn last";
}
