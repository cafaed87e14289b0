// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Prefs.h"
#include "tests/support/CapturingLog.h"
#include "tests/support/TempDir.h"

using engine::Prefs;
using testing_support::CapturingLog;
using testing_support::TempDir;

namespace {
// Binary mode keeps the bytes as given on every platform, so that later comparisons are exact. The
// temporary stream closes at the end of the statement, so the text is in the file before the next
// call reads it.
void WriteText(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}
// A file that cannot be opened reads as an empty string. An empty result therefore does not prove
// that the file exists, and the "empty" damage case relies on CountDamaged for that.
std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}
// Looks at names in this one folder and not at what they are, so a folder with ".damaged-" in its
// name counts too.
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
    // Prefs is reached through static calls, so its state is shared by the whole program. Each
    // test opens its own folder and calls Shutdown at the end, before TempDir goes and before the
    // next test opens another.
    Prefs::Open(dir.Path());
    EXPECT_FALSE(Prefs::HasKey("music_on"));
    EXPECT_EQ(Prefs::GetInt("music_on", 1), 1);
    Prefs::SetInt("music_on", 0);
    Prefs::SetInt("sound_on", 1);
    // One above the smallest 32-bit integer: both the sign and the full width have to survive the
    // file.
    Prefs::SetInt("big", -2147483647);
    Prefs::Shutdown();  // saves what changed, as quitting the game does

    Prefs::Open(dir.Path());
    EXPECT_TRUE(Prefs::HasKey("music_on"));
    // The default passed here is 1 and the stored value is 0, so a lost value would show. Other
    // tests choose their defaults in the same way.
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
    // The first three are not complete JSON. The fourth is valid JSON but a list, the fifth has
    // text where an integer belongs, and the last has the right shape and is given away by its
    // checksum alone. If that one were accepted, music_on would read 7.
    const Case cases[] = {
        {"garbage", "\x01\x02not json at all"},
        {"truncated",
         "{\"format\": \"gingerpaw-prefs\", \"version\": 1, \"values\": {\"music_on\": 0, \"Tut"},
        {"empty", ""},
        {"wrong shape", "[1, 2, 3]"},
        {"text value",
         "{\"format\":\"gingerpaw-prefs\",\"version\":1,\"values\":{\"music_on\":\"x\"},\"crc32\":0}"},
        {"checksum",
         "{\"format\":\"gingerpaw-prefs\",\"version\":1,\"values\":{\"music_on\":7},\"crc32\":12345}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        StoreTwoRuns(dir.Path());
        WriteText(dir.Path() / "prefs.json", c.text);

        // Created after StoreTwoRuns, so the counts below are about the Open that meets the
        // damage.
        CapturingLog log;
        Prefs::Open(dir.Path());
        // The backup holds the file as it was before the last flush.
        EXPECT_EQ(Prefs::GetInt("music_on", 1), 0);
        EXPECT_EQ(CountDamaged(dir.Path()), 1);
        EXPECT_EQ(log.Count("damaged"), 2) << log.All();  // the finding, and where it was set aside
        // The damaged file is kept byte for byte under the first free number.
        EXPECT_EQ(ReadText(dir.Path() / "prefs.json.damaged-1"), c.text);
        Prefs::Shutdown();
    }
}

TEST(Prefs, WithNoGoodBackupTheGameStartsWithDefaults) {
    TempDir dir;
    WriteText(dir.Path() / "prefs.json", "{{{{");
    CapturingLog log;
    Prefs::Open(dir.Path());
    // There is no prefs.json.bak in this folder, so once the damaged file is set aside there is
    // nothing to load.
    EXPECT_TRUE(Prefs::All().empty());
    EXPECT_EQ(log.Count("starting with default settings"), 1);
    EXPECT_TRUE(std::filesystem::exists(dir.Path() / "prefs.json.damaged-1"));
    // The next flush writes a good file again.
    Prefs::SetInt("sound_on", 0);
    EXPECT_TRUE(Prefs::Flush());
    Prefs::Shutdown();
    Prefs::Open(dir.Path());
    // Reading 0 and not the default 1 shows that the file written after the damage loads normally.
    EXPECT_EQ(Prefs::GetInt("sound_on", 1), 0);
    Prefs::Shutdown();
}

TEST(Prefs, AnInterruptedFlushNeverCorruptsTheStoredValuesAndLeavesNothingBehind) {
    // A flush killed part way leaves its temporary files beside the real ones: the new settings and the copy
    // of the backup, each whole, truncated or empty.
    const std::string whole =
        "{\"format\":\"gingerpaw-prefs\",\"version\":1,\"values\":{\"music_on\":1},\"crc32\":1}";
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> strays;  // file name, text
    };
    // The whole stray file says music_on is 1 while the stored value is 0, so a leftover taken for
    // the real settings would change what is read below.
    const Case cases[] = {
        {"empty new file", {{"prefs.json.tmp", ""}}},
        {"truncated new file", {{"prefs.json.tmp", "{\"format\":\"gingerpaw-prefs\",\"val"}}},
        {"whole new file", {{"prefs.json.tmp", whole}}},
        {"killed after the backup copy", {{"prefs.json.tmp", whole}, {"prefs.json.bak.tmp", whole}}},
        {"truncated backup copy", {{"prefs.json.tmp", whole}, {"prefs.json.bak.tmp", "{\"form"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        StoreTwoRuns(dir.Path());
        // Read before the strays are written, to show later that Open neither replaces the backup
        // with a stray copy nor rewrites it.
        const std::string backup = ReadText(dir.Path() / "prefs.json.bak");
        for (const auto& [name, text] : c.strays) WriteText(dir.Path() / name, text);
        CapturingLog log;
        Prefs::Open(dir.Path());
        EXPECT_EQ(Prefs::GetInt("music_on", 1), 0);
        // This key is in prefs.json but not in the backup, so finding it shows that the live file
        // was loaded.
        EXPECT_TRUE(Prefs::HasKey("TutorialComplete"));
        for (const auto& [name, text] : c.strays)
            EXPECT_FALSE(std::filesystem::exists(dir.Path() / name)) << name;
        EXPECT_EQ(ReadText(dir.Path() / "prefs.json.bak"), backup);
        // Leftovers are cleared away without being taken for damage: the live file was whole all
        // along.
        EXPECT_EQ(log.Count("damaged"), 0);
        Prefs::Shutdown();
    }
}

TEST(Prefs, WithEveryDamagedSlotTakenTheOldestGivesWayWithALogLine) {
    TempDir dir;
    StoreTwoRuns(dir.Path());
    const std::string backup = ReadText(dir.Path() / "prefs.json.bak");
    // Taken once, so all slots but one get exactly the same time. Slot 420 lies in the middle, so
    // choosing the first or the last number would not pass for choosing the oldest.
    const auto now = std::filesystem::file_time_type::clock::now();
    for (int n = 1; n <= 999; ++n) {
        const auto slot = dir.Path() / ("prefs.json.damaged-" + std::to_string(n));
        WriteText(slot, "old damage " + std::to_string(n));
        // Slot 420 was set aside longest ago.
        std::filesystem::last_write_time(slot, now - std::chrono::hours(n == 420 ? 48 : 1));
    }
    const std::string damage = "{\"format\": \"gingerpaw-prefs\", \"val";
    WriteText(dir.Path() / "prefs.json", damage);

    CapturingLog log;
    Prefs::Open(dir.Path());
    // The one file that is lost has to be named in the log, once.
    EXPECT_EQ(log.Count("prefs.json.damaged-420"), 1) << log.All();
    EXPECT_EQ(log.Count("oldest"), 1) << log.All();
    EXPECT_EQ(ReadText(dir.Path() / "prefs.json.damaged-420"), damage);
    // A neighbour and the last slot still hold their old text, so just one slot was given up.
    EXPECT_EQ(ReadText(dir.Path() / "prefs.json.damaged-419"), "old damage 419");
    EXPECT_EQ(ReadText(dir.Path() / "prefs.json.damaged-999"), "old damage 999");
    // Still 999: the new damage took over a slot instead of adding a thousandth.
    EXPECT_EQ(CountDamaged(dir.Path()), 999);
    // The backup serves, and the next save writes the live file again without touching the damage.
    EXPECT_EQ(Prefs::GetInt("music_on", 1), 0);
    // Loading from the backup leaves the backup itself as it was.
    EXPECT_EQ(ReadText(dir.Path() / "prefs.json.bak"), backup);
    Prefs::Shutdown();
    EXPECT_EQ(ReadText(dir.Path() / "prefs.json.damaged-420"), damage);
    Prefs::Open(dir.Path());
    EXPECT_EQ(Prefs::GetInt("music_on", 1), 0);
    EXPECT_FALSE(Prefs::HasKey("TutorialComplete")) << "the backup predates the last flush";
    Prefs::Shutdown();
}

TEST(Prefs, ADamagedFileThatCannotBeSetAsideIsSaidToBeReplaced) {
    TempDir dir;
    StoreTwoRuns(dir.Path());
    // Folders in every slot leave the damaged file nowhere to go.
    for (int n = 1; n <= 999; ++n)
        std::filesystem::create_directory(dir.Path() / ("prefs.json.damaged-" + std::to_string(n)));
    WriteText(dir.Path() / "prefs.json", "{{{{");
    CapturingLog log;
    Prefs::Open(dir.Path());
    // With no slot free, the log has to say both that the file could not be moved and what will
    // become of it.
    EXPECT_EQ(log.Count("cannot set aside damaged prefs.json"), 1) << log.All();
    EXPECT_EQ(log.Count("the next save writes over it"), 1) << log.All();
    // This has to be read before Shutdown, which may save. Until a save the damaged text stays in
    // place, while the values come from the backup.
    EXPECT_EQ(ReadText(dir.Path() / "prefs.json"), "{{{{");
    EXPECT_EQ(Prefs::GetInt("music_on", 1), 0);
    Prefs::Shutdown();
}

TEST(Prefs, FlushWritesAtomicallyAndKeepsTheReplacedFileAsBackup) {
    TempDir dir;
    Prefs::Open(dir.Path());
    Prefs::SetInt("reviewRequested", 1);
    ASSERT_TRUE(Prefs::Flush());
    // The exact text of the first flush, which the second flush has to turn into the backup.
    const std::string first = ReadText(dir.Path() / "prefs.json");
    Prefs::SetInt("TutorialComplete", 1);
    ASSERT_TRUE(Prefs::Flush());
    EXPECT_EQ(ReadText(dir.Path() / "prefs.json.bak"), first);
    // The temporary file must not outlive a flush that succeeded.
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "prefs.json.tmp"));
    Prefs::Shutdown();

    // Losing the main file entirely still finds the values of the flush before.
    std::filesystem::remove(dir.Path() / "prefs.json");
    Prefs::Open(dir.Path());
    // The backup was made by the second flush from the file of the first, which already held this
    // key.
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
    // A failed flush leaves the value in memory, so the game goes on with it and a later flush can
    // try again.
    EXPECT_EQ(Prefs::GetInt("sound_on", 1), 0);
    // Clears the way before Shutdown, which saves what is still unsaved.
    std::filesystem::remove(dir.Path() / "prefs.json.tmp");
    Prefs::Shutdown();
}

// A file of the right syntax but the wrong shape is as damaged as a torn one: set aside, never a crash.
TEST(Prefs, AFileOfTheWrongShapeIsSetAsideAndTheDefaultsUsed) {
    // Each pair is the text of a file and a phrase the log must contain once. The first four fail
    // on "format", which is a number, null, missing, or sought in a list. The fifth and sixth have
    // no checksum either, but the log must still name the trouble with their values. The last has
    // a checksum of the wrong type.
    const std::vector<std::pair<std::string, std::string>> files = {
        {R"({"format": 0, "values": {}, "crc32": 0})", "not a settings file"},
        {R"({"format": null, "values": {}})", "not a settings file"},
        {R"({"values": {}})", "not a settings file"},
        {R"([])", "not a settings file"},
        {R"({"format": "gingerpaw-prefs", "values": []})", "no \"values\" object"},
        {R"({"format": "gingerpaw-prefs", "values": {"music_on": "on"}})", "is not an integer"},
        {R"({"format": "gingerpaw-prefs", "values": {"music_on": 1}, "crc32": "x"})", "checksum"},
    };
    for (const auto& [text, problem] : files) {
        SCOPED_TRACE(text);
        TempDir dir;
        WriteText(dir.Path() / "prefs.json", text);
        CapturingLog log;
        Prefs::Open(dir.Path());
        // No backup exists in this folder, so a refused file leaves no values at all, not even the
        // readable music_on of the last case.
        EXPECT_TRUE(Prefs::All().empty());
        EXPECT_EQ(log.Count(problem), 1);
        EXPECT_EQ(ReadText(dir.Path() / "prefs.json.damaged-1"), text);
        Prefs::Shutdown();
    }
}
