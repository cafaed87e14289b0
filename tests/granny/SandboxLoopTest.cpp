// SPDX-License-Identifier: MIT
// The sandbox played as a player plays it, through the built game from its menu (the mode button turned to
// the sandbox, then play): the cat knocks the flower pot off the bookcase, the granny hears it and comes with
// her pan; either she strikes and the house starts again, or the cat jumps into her head first and she lies
// knocked out until she gets up to look about, or the cat gets away behind a wall and is never struck.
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
using testing_support::FieldsOf;
using testing_support::NodeAt;

namespace {
float FlatDistance(const json& a, const json& b) {
    return std::hypot(a[0].get<float>() - b[0].get<float>(), a[2].get<float>() - b[2].get<float>());
}
int Count(const std::string& text, const std::string& what) {
    int count = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++count;
    return count;
}
// Plays the sandbox through the built game with an input script; the log and the snapshots it took.
struct GameRun {
    std::string log;
    json snapshots;
};
GameRun PlaySandbox(const std::string& script, int frames, const std::string& dumpAt) {
    testing_support::TempDir dir;
    const fs::path dump = dir.Path() / "out.json";
    const fs::path log = dir.Path() / "log.txt";
    // A player who already answered the analytics question: the menu's play button is uncovered.
    testing_support::StoreSettings(dir.Path() / "data", {{"analytics_consent", 1}});
    const std::string command =
        std::string(GP_GINGERPAW_EXE) + " --headless --mute --frames " + std::to_string(frames) +
        " --dump-at " + dumpAt + " --input " + GP_GRANNY_SCRIPTS + "/" + script + " --dump " + dump.string() +
        " --data-dir " + (dir.Path() / "data").string() + " > " + log.string() + " 2>&1";
    const int status = std::system(command.c_str());
    GameRun run;
    std::stringstream text;
    text << std::ifstream(log).rdbuf();
    run.log = text.str();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << run.log;
    std::ifstream in(dump);
    if (in) run.snapshots = json::parse(in);
    return run;
}
}  // namespace

TEST(SandboxLoop, AKnockedPotBringsHerWithThePanAndHerStrikeStartsTheHouseAgain) {
    const GameRun run = PlaySandbox("sandbox_pot_run.json", 1275, "135,1275");

    // The menu first; the sandbox from its play button, and once more after the strike.
    EXPECT_EQ(Count(run.log, "scene: loaded \"MainMenu\""), 1) << run.log;
    EXPECT_EQ(Count(run.log, "scene: loaded \"SandboxScene\""), 2) << run.log;
    EXPECT_EQ(Count(run.log, "missing reference"), 0) << run.log;

    ASSERT_EQ(run.snapshots.size(), 2u);
    const json& early = run.snapshots[0];
    const json& late = run.snapshots[1];
    EXPECT_EQ(FieldsOf(NodeAt(early, "/House/LivingRoom/FlowerPot"), "FlowerPot")["broke"], true);
    EXPECT_EQ(FieldsOf(NodeAt(early, "/Cast/Granny"), "GrannySandbox")["workingMood"], "Angry");
    // The reload went through the ad gate, which lives on across it, and the house is whole again.
    const int before = FieldsOf(NodeAt(early, "/AdManager"), "AdManager")["interstitialRequests"].get<int>();
    EXPECT_GT(FieldsOf(NodeAt(late, "/AdManager"), "AdManager")["interstitialRequests"].get<int>(), before);
    EXPECT_EQ(FieldsOf(NodeAt(late, "/House/LivingRoom/FlowerPot"), "FlowerPot")["broke"], false);
}

// The pot brings her; while she stands turning to strike, the cat turns to face her, sprints at her and
// jumps into her head. She drops, lies there twenty seconds, and gets up where she was struck to look about.
TEST(SandboxLoop, TheCatJumpsIntoHerHeadAndSheLiesKnockedOutThenGetsUpAngry) {
    const GameRun run = PlaySandbox("sandbox_knockout_run.json", 1675, "335,375,1475,1675");
    EXPECT_EQ(Count(run.log, "scene: loaded \"MainMenu\""), 1) << run.log;
    EXPECT_EQ(Count(run.log, "scene: loaded \"SandboxScene\""), 1) << "no strike, no reload\n" << run.log;
    EXPECT_EQ(Count(run.log, "missing reference"), 0) << run.log;
    ASSERT_EQ(run.snapshots.size(), 4u);

    struct Moment {
        const char* what;
        bool knockout;
        bool animated;
    };
    const Moment moments[] = {{"aiming at the cat", false, true},
                              {"just bumped", true, false},
                              {"still down", true, false},
                              {"up again", false, true}};
    std::vector<json> hips;
    for (std::size_t i = 0; i < 4; ++i) {
        const json& snap = run.snapshots[i];
        const json granny = NodeAt(snap, "/Cast/Granny");
        SCOPED_TRACE(moments[i].what);
        EXPECT_EQ(FieldsOf(granny, "GrannySandbox")["knockout"], moments[i].knockout);
        EXPECT_EQ(FieldsOf(granny, "Ragdoll")["isRagdoll"], moments[i].knockout);
        for (const json& component : granny["components"]) {
            if (component["type"] == "Animator") {
                EXPECT_EQ(component["enabled"], moments[i].animated);
            }
        }
        hips.push_back(NodeAt(snap, "/Cast/Granny/Hips")["position"]);
    }
    const auto height = [&](std::size_t i) { return hips[i][1].get<float>(); };
    EXPECT_GT(height(0), 0.7f) << "standing";
    EXPECT_LT(height(2), 0.35f) << "lying on the floor";
    EXPECT_GT(height(3), 0.7f) << "standing again";
    // Up where she was struck, not where she fell.
    const float dx = hips[3][0].get<float>() - hips[0][0].get<float>();
    const float dz = hips[3][2].get<float>() - hips[0][2].get<float>();
    EXPECT_LT(std::hypot(dx, dz), 0.1f);

    const json before = FieldsOf(NodeAt(run.snapshots[0], "/Cast/Granny"), "GrannySandbox");
    const json after = FieldsOf(NodeAt(run.snapshots[3], "/Cast/Granny"), "GrannySandbox");
    EXPECT_EQ(before["catSpotted"], true);
    EXPECT_EQ(after["catSpotted"], false) << "the bump made her forget the cat";
    EXPECT_EQ(after["workingMood"], "Angry");
    EXPECT_EQ(after["lookout"], true) << "she looks about where she stands";
    EXPECT_EQ(FieldsOf(NodeAt(run.snapshots[3], "/Player/PlayCanvas/SleepEyes"), "SleepEyes")["sleep"], false)
        << "the cat was never struck";
}

// The pot brings her and she comes at the cat; as she turns to strike, the cat sprints through the doorway
// into the bedroom and waits behind the wall, nearer than her reach but out of her sight. Her pan comes down
// on the air (no lunge through the wall), she chases on through the doorway, the cat sprints off to the far
// end of the bedroom, and her chase runs out in a fist threat. The cat's eyes never close; no reload.
TEST(SandboxLoop, TheCatGetsAwayBehindAWallAndIsNeverStruck) {
    const GameRun run = PlaySandbox("sandbox_escape_run.json", 1000, "330,400,450,700,1000");
    EXPECT_EQ(Count(run.log, "scene: loaded \"MainMenu\""), 1) << run.log;
    EXPECT_EQ(Count(run.log, "scene: loaded \"SandboxScene\""), 1) << "no strike, no reload\n" << run.log;
    EXPECT_EQ(Count(run.log, "missing reference"), 0) << run.log;
    ASSERT_EQ(run.snapshots.size(), 5u);

    const auto granny = [&](std::size_t i) { return NodeAt(run.snapshots[i], "/Cast/Granny"); };
    const auto cat = [&](std::size_t i) { return NodeAt(run.snapshots[i], "/Player/PlayerCat")["position"]; };
    const auto state = [&](std::size_t i) { return FieldsOf(granny(i), "Animator")["currentState"]; };
    for (std::size_t i = 0; i < run.snapshots.size(); ++i) {
        SCOPED_TRACE(run.snapshots[i]["frame"].dump());
        EXPECT_EQ(FieldsOf(NodeAt(run.snapshots[i], "/Player/PlayCanvas/SleepEyes"), "SleepEyes")["sleep"],
                  false);
    }
    // Frame 400: she swings at a cat that is near but in the bedroom, behind the wall at x 0, and she stays
    // in the living room.
    EXPECT_EQ(state(1), "Hit");
    EXPECT_LT(FlatDistance(granny(1)["position"], cat(1)), 3.2f);
    EXPECT_GT(granny(1)["position"][0].get<float>(), 0.0f);
    EXPECT_LT(cat(1)[0].get<float>(), 0.0f);
    EXPECT_GT(granny(2)["position"][0].get<float>(), 0.0f) << "the swing did not carry her through the wall";
    // Frame 450: she missed and chases on.
    const json chasing = FieldsOf(granny(2), "GrannySandbox");
    EXPECT_EQ(chasing["chasingCat"], true);
    EXPECT_EQ(chasing["chased"], false);
    EXPECT_EQ(chasing["aimed"], false);
    EXPECT_EQ(state(2), "WalkPan");
    // Frame 700: the chase ran out while the cat kept away; she shakes her fist, still minding the cat.
    const json threat = FieldsOf(granny(3), "GrannySandbox");
    EXPECT_EQ(threat["chasingCat"], false);
    EXPECT_EQ(threat["catSpotted"], true);
    EXPECT_EQ(state(3), "FistThreat");
    EXPECT_GT(FlatDistance(granny(3)["position"], cat(3)), 3.2f);
    EXPECT_EQ(FieldsOf(granny(4), "GrannySandbox")["workingMood"], "Normal") << "calm again";
}
