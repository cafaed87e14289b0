// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Prefs.h"
#include "tests/support/CapturingLog.h"
#include "tests/support/TempDir.h"

using engine::Prefs;
using testing_support::CapturingLog;
using testing_support::TempDir;

namespace {
void WriteText(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}
std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}
int CountDamaged(const std::filesystem::path& dir) {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().filename().string().find(".damaged-") != std::string::npos) ++count;
    }
    return count;
}
// Stores two keys and flushes, as a first run of the game would; then a second flush so a backup exists.
void StoreTwoRuns(const std::filesystem::path& dir) {
    Prefs::Open(dir);
    Prefs::SetInt("music_on", 0);
    ASSERT_TRUE(Prefs::Flush());
    Prefs::SetInt("TutorialComplete", 1);
    ASSERT_TRUE(Prefs::Flush());
    Prefs::Shutdown();
}
}  // namespace

TEST(Prefs, ValuesSurviveARestart) {
    TempDir dir;
    Prefs::Open(dir.Path());
    EXPECT_FALSE(Prefs::HasKey("music_on"));
    EXPECT_EQ(Prefs::GetInt("music_on", 1), 1);
    Prefs::SetInt("music_on", 0);
    Prefs::SetInt("sound_on", 1);
    Prefs::SetInt("big", -2147483647);
    Prefs::Shutdown();  // saves what changed, as quitting the game does

    Prefs::Open(dir.Path());
    EXPECT_TRUE(Prefs::HasKey("music_on"));
    EXPECT_EQ(Prefs::GetInt("music_on", 1), 0);
    EXPECT_EQ(Prefs::GetInt("sound_on"), 1);
    EXPECT_EQ(Prefs::GetInt("big"), -2147483647);
    Prefs::Shutdown();
}

TEST(Prefs, ADamagedFileIsSetAsideAndTheBackupIsUsed) {
    struct Case {
        const char* what;
        std::string text;
    };
    const Case cases[] = {
        {"garbage", "\x01\x02not json at all"},
        {"truncated", "{\"format\": \"gingerpaw-prefs\", \"version\": 1, \"values\": {\"music_on\": 0, \"Tut"},
        {"empty", ""},
        {"wrong shape", "[1, 2, 3]"},
        {"text value", "{\"format\":\"gingerpaw-prefs\",\"version\":1,\"values\":{\"music_on\":\"x\"},\"crc32\":0}"},
        {"checksum", "{\"format\":\"gingerpaw-prefs\",\"version\":1,\"values\":{\"music_on\":7},\"crc32\":12345}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        StoreTwoRuns(dir.Path());
        WriteText(dir.Path() / "prefs.json", c.text);

        CapturingLog log;
        Prefs::Open(dir.Path());
        // The backup holds the file as it was before the last flush.
        EXPECT_EQ(Prefs::GetInt("music_on", 1), 0);
        EXPECT_EQ(CountDamaged(dir.Path()), 1);
        EXPECT_EQ(log.Count("damaged"), 2) << log.All();  // the finding, and where it was set aside
        EXPECT_EQ(ReadText(dir.Path() / "prefs.json.damaged-1"), c.text);
        Prefs::Shutdown();
    }
}

TEST(Prefs, WithNoGoodBackupTheGameStartsWithDefaults) {
    TempDir dir;
    WriteText(dir.Path() / "prefs.json", "{{{{");
    CapturingLog log;
    Prefs::Open(dir.Path());
    EXPECT_TRUE(Prefs::All().empty());
    EXPECT_EQ(log.Count("starting with default settings"), 1);
    EXPECT_TRUE(std::filesystem::exists(dir.Path() / "prefs.json.damaged-1"));
    // The next flush writes a good file again.
    Prefs::SetInt("sound_on", 0);
    EXPECT_TRUE(Prefs::Flush());
    Prefs::Shutdown();
    Prefs::Open(dir.Path());
    EXPECT_EQ(Prefs::GetInt("sound_on", 1), 0);
    Prefs::Shutdown();
}

TEST(Prefs, AnInterruptedFlushNeverCorruptsTheStoredValues) {
    // A flush cut short leaves a temporary file beside the real one: whole, truncated or empty.
    const std::string strays[] = {"", "{\"format\":\"gingerpaw-prefs\",\"val",
                                  "{\"format\":\"gingerpaw-prefs\",\"version\":1,\"values\":{\"music_on\":1},"
                                  "\"crc32\":1}"};
    for (const std::string& stray : strays) {
        TempDir dir;
        StoreTwoRuns(dir.Path());
        WriteText(dir.Path() / "prefs.json.tmp", stray);
        CapturingLog log;
        Prefs::Open(dir.Path());
        EXPECT_EQ(Prefs::GetInt("music_on", 1), 0);
        EXPECT_TRUE(Prefs::HasKey("TutorialComplete"));
        EXPECT_FALSE(std::filesystem::exists(dir.Path() / "prefs.json.tmp"));
        EXPECT_EQ(log.Count("damaged"), 0);
        Prefs::Shutdown();
    }
}

TEST(Prefs, FlushWritesAtomicallyAndKeepsTheReplacedFileAsBackup) {
    TempDir dir;
    Prefs::Open(dir.Path());
    Prefs::SetInt("reviewRequested", 1);
    ASSERT_TRUE(Prefs::Flush());
    const std::string first = ReadText(dir.Path() / "prefs.json");
    Prefs::SetInt("TutorialComplete", 1);
    ASSERT_TRUE(Prefs::Flush());
    EXPECT_EQ(ReadText(dir.Path() / "prefs.json.bak"), first);
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "prefs.json.tmp"));
    Prefs::Shutdown();

    // Losing the main file entirely still finds the values of the flush before.
    std::filesystem::remove(dir.Path() / "prefs.json");
    Prefs::Open(dir.Path());
    EXPECT_TRUE(Prefs::HasKey("reviewRequested"));
    Prefs::Shutdown();
}

TEST(Prefs, AFlushTheDiskRefusesIsReportedAndKeepsTheValues) {
    TempDir dir;
    Prefs::Open(dir.Path());
    Prefs::SetInt("sound_on", 0);
    // A folder where the temporary file should go makes its creation fail.
    std::filesystem::create_directory(dir.Path() / "prefs.json.tmp");
    CapturingLog log;
    EXPECT_FALSE(Prefs::Flush());
    EXPECT_EQ(log.Count("flush failed"), 1);
    EXPECT_EQ(Prefs::GetInt("sound_on", 1), 0);
    std::filesystem::remove(dir.Path() / "prefs.json.tmp");
    Prefs::Shutdown();
}
