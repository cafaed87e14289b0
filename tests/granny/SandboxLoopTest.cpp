// SPDX-License-Identifier: MIT
// The sandbox played as a player plays it, through the built game from its menu (the mode button turned to
// the sandbox, then play): the cat knocks the flower pot off the bookcase, the granny hears it and comes with
// her pan; either she strikes and the house starts again, or the cat jumps into her head first and she lies
// knocked out until she gets up to look about.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "tests/support/TempDir.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {
json NodeAt(const json& snapshot, const std::string& path) {
    for (const json& node : snapshot["nodes"]) {
        if (node["path"] == path) return node;
    }
    return json();
}
json FieldsOf(const json& node, const std::string& type) {
    for (const json& component : node["components"]) {
        if (component["type"] == type) return component["fields"];
    }
    return json::object();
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
