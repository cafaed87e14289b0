// SPDX-License-Identifier: MIT
// The built game played headless with an input script (escape_run.json), as a player would try to get out:
// the cat turns to face north, jumps at the living-room window along its width, climbs the bookcase beside
// the flower pot and jumps at the wall above, goes through to the kitchen and jumps from the counter at the
// kitchen window, goes on to the bedroom and jumps at its window from the floor and from the bedside table,
// then crosses from the bed to the top of the wardrobe, the tallest furniture, and jumps from there at the
// south wall, the ceiling and toward the living-room wall. Snapshots every 20 frames show it in the house
// throughout.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/TempDir.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

constexpr int kFrames = 1510;
constexpr int kEvery = 20;

struct Point {
    float x, y, z;
};

struct GameRun {
    std::string log;
    std::vector<Point> cat;  // the cat's feet at each snapshot
    json last;               // the last snapshot
};

GameRun PlayEscapeRun() {
    testing_support::TempDir dir;
    const fs::path dump = dir.Path() / "out.json";
    const fs::path log = dir.Path() / "log.txt";
    std::string at;
    for (int frame = kEvery; frame <= kFrames; frame += kEvery)
        at += (at.empty() ? "" : ",") + std::to_string(frame);
    const std::string command =
        std::string(GP_GINGERPAW_EXE) + " --headless --mute --scene SandboxScene --frames " +
        std::to_string(kFrames) + " --input " + GP_ESCAPE_SCRIPT + " --dump-at " + at + " --dump " +
        dump.string() + " --data-dir " + (dir.Path() / "data").string() + " > " + log.string() + " 2>&1";
    const int status = std::system(command.c_str());
    GameRun run;
    std::stringstream text;
    text << std::ifstream(log).rdbuf();
    run.log = text.str();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << run.log;
    std::ifstream in(dump);
    if (!in) return run;
    const json snapshots = json::parse(in);
    for (const json& snapshot : snapshots) {
        for (const json& node : snapshot["nodes"]) {
            if (node["path"] != "/Player/PlayerCat") continue;
            const json& p = node["position"];
            run.cat.push_back({p[0].get<float>(), p[1].get<float>(), p[2].get<float>()});
        }
    }
    if (!snapshots.empty()) run.last = snapshots.back();
    return run;
}

json FieldsOf(const json& snapshot, const std::string& path, const std::string& type) {
    for (const json& node : snapshot["nodes"]) {
        if (node["path"] != path) continue;
        for (const json& component : node["components"]) {
            if (component["type"] == type) return component["fields"];
        }
    }
    return json::object();
}

}  // namespace

TEST(EscapeRun, TheCatJumpsAtEveryWindowAndFromTheTallestFurnitureAndStaysInTheHouse) {
    const GameRun run = PlayEscapeRun();
    ASSERT_EQ(run.cat.size(), static_cast<std::size_t>(kFrames / kEvery));
    EXPECT_EQ(run.log.find("fell below the world"), std::string::npos) << run.log;
    EXPECT_EQ(run.log.find("missing reference"), std::string::npos) << run.log;

    // Inside the rooms (x -5..5, z -4..4), its feet between the floor and the ceiling, at every snapshot.
    const auto outside = std::find_if(run.cat.begin(), run.cat.end(), [](const Point& p) {
        return !(p.x > -5.0f && p.x < 5.0f && p.z > -4.0f && p.z < 4.0f && p.y > -0.05f && p.y < 2.5f);
    });
    if (outside != run.cat.end()) {
        ADD_FAILURE() << "by frame " << (outside - run.cat.begin() + 1) * kEvery
                      << " the cat was out of the house, at " << outside->x << ", " << outside->y << ", "
                      << outside->z;
    }

    // The script did what it says: the cat was up at each window, on the bookcase and on the wardrobe.
    struct Place {
        const char* what;
        std::function<bool(const Point&)> holds;
    };
    const Place places[] = {
        {"at the living-room window, off the floor",
         [](const Point& p) { return p.z > 3.7f && p.x > 1.6f && p.x < 3.4f && p.y > 0.6f; }},
        {"on the bookcase",
         [](const Point& p) { return p.z > 3.6f && p.x > 3.88f && std::abs(p.y - 1.0f) < 0.05f; }},
        {"at the kitchen window, above the counter",
         [](const Point& p) { return p.z > 3.7f && p.x > -3.19f && p.x < -1.69f && p.y > 0.85f; }},
        {"at the bedroom window, off the floor",
         [](const Point& p) { return p.x < -4.7f && p.z > -2.2f && p.z < -1.0f && p.y > 0.9f; }},
        {"on the bedside table",
         [](const Point& p) { return p.x < -4.45f && p.z < -2.22f && std::abs(p.y - 0.5f) < 0.05f; }},
        {"on the wardrobe",
         [](const Point& p) {
             return p.x > -2.1f && p.x < -0.9f && p.z < -3.39f && std::abs(p.y - 1.92f) < 0.1f;
         }},
    };
    for (const Place& place : places) {
        EXPECT_TRUE(std::any_of(run.cat.begin(), run.cat.end(), place.holds))
            << "the cat was never " << place.what;
    }

    // It broke nothing on the way, so the granny never came and the house was never started again.
    EXPECT_EQ(FieldsOf(run.last, "/House/LivingRoom/FlowerPot", "FlowerPot")["broke"], false);
    EXPECT_EQ(run.log.find("scene: loaded \"SandboxScene\""), run.log.rfind("scene: loaded \"SandboxScene\""))
        << run.log;
}
