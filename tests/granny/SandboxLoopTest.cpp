// SPDX-License-Identifier: MIT
// The sandbox played as a player plays it, headless: the cat knocks the flower pot off the bookcase, the granny
// hears it, comes with her pan, sees the cat, strikes, and the house starts again.
#include <gtest/gtest.h>

#include <sys/wait.h>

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
}  // namespace

TEST(SandboxLoop, AKnockedPotBringsHerWithThePanAndHerStrikeStartsTheHouseAgain) {
    testing_support::TempDir dir;
    const fs::path dump = dir.Path() / "out.json";
    const fs::path log = dir.Path() / "log.txt";
    const std::string command = std::string(GP_GINGERPAW_EXE) +
                                " --headless --mute --scene SandboxScene --frames 1200 --dump-at 60,1200 --input " +
                                GP_SANDBOX_SCRIPT + " --dump " + dump.string() + " --data-dir " +
                                (dir.Path() / "data").string() + " > " + log.string() + " 2>&1";
    const int status = std::system(command.c_str());
    std::stringstream text;
    text << std::ifstream(log).rdbuf();
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0) << text.str();

    // Loaded at the start and once more after the strike.
    EXPECT_EQ(Count(text.str(), "scene: loaded \"SandboxScene\""), 2) << text.str();
    EXPECT_EQ(Count(text.str(), "missing reference"), 0) << text.str();

    std::ifstream in(dump);
    const json snapshots = json::parse(in);
    ASSERT_EQ(snapshots.size(), 2u);
    const json& early = snapshots[0];
    const json& late = snapshots[1];
    EXPECT_EQ(FieldsOf(NodeAt(early, "/House/LivingRoom/FlowerPot"), "FlowerPot")["broke"], true);
    EXPECT_EQ(FieldsOf(NodeAt(early, "/Cast/Granny"), "GrannySandbox")["workingMood"], "Angry");
    // The reload went through the ad gate, which lives on across it, and the house is whole again.
    EXPECT_EQ(FieldsOf(NodeAt(early, "/AdManager"), "AdManager")["interstitialRequests"], 0);
    EXPECT_GE(FieldsOf(NodeAt(late, "/AdManager"), "AdManager")["interstitialRequests"].get<int>(), 1);
    EXPECT_EQ(FieldsOf(NodeAt(late, "/House/LivingRoom/FlowerPot"), "FlowerPot")["broke"], false);
}
