// SPDX-License-Identifier: MIT
// The game run as a player runs it, headless: an input script acts on the living room's four falling
// objects in turn, and the dump and the analytics files show what came of it.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <cstdlib>
#include <fstream>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <map>
#include <nlohmann/json.hpp>

#include "tests/support/ScopedSettings.h"
#include "tests/support/Snapshot.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;
using nlohmann::json;
using testing_support::FieldsOf;
using testing_support::NodesOf;

namespace {

// Starts the real executable as a separate process in a temporary directory, waits for it to end
// and judges it only by the files it leaves. The dump holds one snapshot from frame 25 and one
// from frame 420, and the helpers turn their JSON nodes into positions and up directions that can
// be compared. The consent setting has to be stored before the start, because the two analytics
// files are checked at the end.
glm::vec3 PositionOf(const json& node) {
    const json& p = node["position"];
    return {p[0].get<float>(), p[1].get<float>(), p[2].get<float>()};
}

// The dump stores a rotation as x, y, z, w, while glm's constructor takes w first, so index 3
// leads. The y of the result is the cosine of the tilt: 1 upright, 0 flat on its side.
glm::vec3 UpOf(const json& node) {
    const json& r = node["rotation"];
    const glm::quat q{r[3].get<float>(), r[0].get<float>(), r[1].get<float>(), r[2].get<float>()};
    return q * glm::vec3{0.0f, 1.0f, 0.0f};
}

// A missing file gives no lines, which the comparison of reported objects then catches; a line
// that isn't valid JSON throws and fails the test.
std::vector<json> Lines(const fs::path& file) {
    std::vector<json> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty()) lines.push_back(json::parse(line));
    }
    return lines;
}

}  // namespace

TEST(MischiefRun, TheScriptedActsKnockTheLivingRoomDownAndEachIsReported) {
    testing_support::TempDir dir;
    const fs::path dump = dir.Path() / "out.json";
    const fs::path data = dir.Path() / "data";
    // A player who agreed to analytics: the run's reports are written.
    testing_support::StoreSettings(data, {{"analytics_consent", 1}});
    const std::string command = std::string(GP_GINGERPAW_EXE) +
                                " --headless --scene SandboxScene --frames 420 --dump-at 25,420 --input " +
                                GP_MISCHIEF_SCRIPT + " --dump " + dump.string() + " --data-dir " +
                                data.string() + " > " + (dir.Path() / "log.txt").string() + " 2>&1";
    // The returned value is a wait status, not an exit code, so it has to be taken apart with the
    // two macros, WIFEXITED first.
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0) << std::ifstream(dir.Path() / "log.txt").rdbuf();

    std::ifstream in(dump);
    const json snapshots = json::parse(in);
    ASSERT_EQ(snapshots.size(), 2u);
    auto before = NodesOf(snapshots[0]);
    auto after = NodesOf(snapshots[1]);
    const std::string room = "/House/LivingRoom/";

    const glm::vec3 pot0 = PositionOf(before[room + "FlowerPot"]),
                    pot1 = PositionOf(after[room + "FlowerPot"]);
    EXPECT_NEAR(pot0.y, 1.0f, 0.01f) << "on the bookcase before";
    EXPECT_NEAR(pot1.y, 0.0f, 0.03f) << "on the floor after";
    EXPECT_EQ(FieldsOf(after[room + "FlowerPot"], "FlowerPot")["broke"], true);
    EXPECT_EQ(after[room + "FlowerPot/Pot"]["active"], false);

    EXPECT_GT(UpOf(before[room + "FloorLamp"]).y, 0.999f) << "standing before";
    // An up direction with y below 0.3 means a tilt of more than about 72 degrees.
    EXPECT_LT(UpOf(after[room + "FloorLamp"]).y, 0.3f) << "lying after";
    EXPECT_EQ(FieldsOf(after[room + "FloorLamp"], "LampAction")["activated"], true);

    // Measured against the set's own earlier height, so the test doesn't depend on where the stand
    // is placed.
    EXPECT_LT(PositionOf(after[room + "TV"]).y, PositionOf(before[room + "TV"]).y - 0.35f) << "off its stand";
    EXPECT_EQ(before[room + "TV/BrokenScreen"]["active"], false);
    EXPECT_EQ(after[room + "TV/BrokenScreen"]["active"], true);

    EXPECT_LT(PositionOf(after[room + "Chandelier/Body"]).y,
              PositionOf(before[room + "Chandelier/Body"]).y - 1.6f);
    EXPECT_EQ(FieldsOf(after[room + "Chandelier/Body"], "Chandelier")["activated"], true);

    for (const char* file : {"analytics-primary.jsonl", "analytics-secondary.jsonl"}) {
        std::vector<std::string> objects;
        for (const json& line : Lines(data / file)) {
            // Other events may stand between these; only the object reports are compared.
            if (line["name"] != "ActionObject") continue;
            // Must hold before the first parameter is read below.
            ASSERT_EQ(line["parameters"].size(), 1u) << line.dump();
            const auto parameter = line["parameters"].begin();
            EXPECT_EQ(parameter.key(), parameter.value().get<std::string>());
            objects.push_back(parameter.key());
        }
        // The order is that of the script's acts, and a report sent twice would fail as well as a
        // missing one.
        EXPECT_EQ(objects, (std::vector<std::string>{"FlowerPot", "LampAction", "TV", "Chandelier"})) << file;
    }
}
