// SPDX-License-Identifier: MIT
// The game as a process: it ends at once after its last frame, without tearing down what the system takes
// back, so what it must leave on disk has to be there before it goes.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "tests/support/ScopedSettings.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {
std::string Text(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}
}  // namespace

// A switch the player flips in the only frame of a run is in the settings file once the process has ended,
// and so is the run's dump of that frame, whole; with a window and without, on a new device and on one that
// already kept the switch.
TEST(Leaving, WhatTheLastFrameChangedIsOnDiskOnceTheProcessHasEnded) {
    struct Case {
        const char* name;
        bool windowed;
        int musicBefore;  // -1: a device that never ran the game
        int musicAfter;
    };
    const Case cases[] = {
        {"headless, new device", false, -1, 0},
        {"headless, music off before", false, 0, 1},
        {"windowed, new device", true, -1, 0},
        {"windowed, music off before", true, 0, 1},
    };
    const char* display = std::getenv("DISPLAY");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.windowed && (!display || !*display)) {
            std::printf("skipped \"%s\": no display to open a window on\n", c.name);
            continue;
        }
        testing_support::TempDir dir;
        const fs::path data = dir.Path() / "data";
        if (c.musicBefore >= 0) testing_support::StoreSettings(data, {{"music_on", c.musicBefore}});
        const fs::path script = dir.Path() / "flip.json";
        std::ofstream(script) << R"([{"frame": 1, "call": "Toggle", "node": "/UI/MusicSwitch"}])";
        const fs::path dump = dir.Path() / "dump.json";
        const fs::path log = dir.Path() / "log.txt";
        const std::string command =
            std::string(GP_GINGERPAW_EXE) + (c.windowed ? " --size 320x180" : " --headless") +
            " --mute --no-analytics --scene MainMenu --frames 1 --input " + script.string() + " --dump " +
            dump.string() + " --dump-at 1 --data-dir " + data.string() + " > " + log.string() + " 2>&1";
        const int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status)) << Text(log);
        ASSERT_EQ(WEXITSTATUS(status), 0) << Text(log);

        const json settings = json::parse(Text(data / "prefs.json"), nullptr, false);
        ASSERT_FALSE(settings.is_discarded()) << Text(data / "prefs.json");
        EXPECT_EQ(settings["values"].value("music_on", -1), c.musicAfter);
        EXPECT_FALSE(fs::exists(data / "prefs.json.tmp")) << "a flush left half done";

        const json snapshots = json::parse(Text(dump), nullptr, false);
        ASSERT_FALSE(snapshots.is_discarded()) << "the dump was cut short: " << Text(dump).size() << " bytes";
        EXPECT_EQ(snapshots.size(), 1u);
    }
}
