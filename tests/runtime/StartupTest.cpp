// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/GameRun.h"
#include "app/Options.h"
#include "engine/core/Paths.h"
#include "tests/support/CapturingLog.h"
#include "tests/support/Snapshot.h"
#include "tests/support/TempDir.h"

using testing_support::TempDir;
namespace fs = std::filesystem;

namespace {
// A copy of the shipped content, a data folder and a cache of their own.
class Startup : public testing::Test {
protected:
    // Each test works on its own copy of the content, so a scene it breaks does not touch the
    // shipped files. The recursive copy is needed because the scenes lie in a subfolder, which a
    // plain copy of a folder leaves out.
    void SetUp() override {
        fs::copy(engine::Paths::ContentDir(), _dir.Path() / "content", fs::copy_options::recursive);
        engine::Paths::SetCacheDir(_dir.Path() / "cache");
    }
    // The cache folder is set through a static call, so it would outlive the fixture. Handing back
    // an empty path keeps the next test in this process from being pointed at this test's folder.
    void TearDown() override { engine::Paths::SetCacheDir({}); }

    // Starts the game inside the test process for three headless frames and returns its exit code.
    // The arguments in `more` go after the fixed ones. Taking the log by reference means a caller
    // already has one alive when the game starts; the body does not read it.
    int Run(const std::string& scene, testing_support::CapturingLog&, std::vector<std::string> more = {}) {
        std::vector<std::string> args = {"--headless",
                                         "--frames",
                                         "3",
                                         "--scene",
                                         scene,
                                         "--data-dir",
                                         (_dir.Path() / "data").string(),
                                         "--content-dir",
                                         (_dir.Path() / "content").string()};
        args.insert(args.end(), more.begin(), more.end());
        std::string error;
        const auto options = app::ParseOptions(args, error);
        EXPECT_TRUE(options) << error;
        return app::RunGame(*options);
    }
    // Counts the entries directly in the cache's sound folder. With the error_code, a folder that
    // is not there counts as 0 instead of throwing, which the first test relies on after it has
    // removed the folder.
    int SoundsKept() const {
        int count = 0;
        std::error_code error;
        for (auto it = fs::directory_iterator(_dir.Path() / "cache" / "sounds", error);
             !error && it != fs::directory_iterator(); ++it)
            ++count;
        return count;
    }

    // Holds the content, data and cache folders. gtest builds a new fixture object for each test,
    // so the first Run of a test meets an empty cache, with no stamp left by another test.
    TempDir _dir;
};
}  // namespace

TEST_F(Startup, ASceneWithoutSoundRendersNoSoundOnceTheContentWasChecked) {
    testing_support::CapturingLog log;
    // The first start checks every scene, which renders every sound once and keeps it.
    ASSERT_EQ(Run("Hello", log), 0) << log.All();
    EXPECT_GT(SoundsKept(), 0);
    // Just the sounds go. The stamps in cache/content stay, so the second start still counts the
    // content as checked; without them it would check every scene again and render the sounds.
    fs::remove_all(_dir.Path() / "cache" / "sounds");
    // Later starts go straight to their scene: one without sound renders none.
    ASSERT_EQ(Run("Hello", log), 0) << log.All();
    EXPECT_EQ(SoundsKept(), 0);
}

TEST_F(Startup, ContentBrokenAfterACleanCheckStillStopsTheGame) {
    testing_support::CapturingLog log;
    ASSERT_EQ(Run("Hello", log), 0) << log.All();
    // The scene to break is not the one the run starts, so the failure below shows that a change
    // in any other scene's file is noticed too.
    const fs::path scene = _dir.Path() / "content" / "scenes" / "cut_scene_1.json";
    std::string good;
    {
        // The block closes the reading stream before the same file is truncated and rewritten.
        std::ifstream in(scene);
        good.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // The stream is a temporary, so it is flushed and closed at the end of the statement, before
    // the game reads the file.
    std::ofstream(scene, std::ios::trunc) << R"({"nodes": 5})";
    testing_support::CapturingLog broken;
    EXPECT_EQ(Run("Hello", broken), 1);
    EXPECT_GE(broken.Count("cut_scene_1.json"), 1) << broken.All();
    // Mended, it starts again.
    std::ofstream(scene, std::ios::trunc) << good;
    testing_support::CapturingLog mended;
    EXPECT_EQ(Run("Hello", mended), 0) << mended.All();
}

TEST_F(Startup, ContentIsCheckedAgainWhenItsStampIsDamaged) {
    testing_support::CapturingLog log;
    ASSERT_EQ(Run("Hello", log), 0) << log.All();
    // Each call is a whole start of the game, which may itself stamp the content, so the order of
    // the three calls below matters: trusted, then damaged and not trusted, then trusted again.
    const auto trusted = [&] {
        testing_support::CapturingLog verbose;
        EXPECT_EQ(Run("Hello", verbose, {"--verbose"}), 0) << verbose.All();
        return verbose.Count("checked clean before") == 1;
    };
    EXPECT_TRUE(trusted());
    const fs::path stamps = _dir.Path() / "cache" / "content";
    // Appending leaves the old stamp text in place with one extra character at its end, so even
    // that much damage has to be noticed.
    for (const auto& entry : fs::directory_iterator(stamps))
        std::ofstream(entry.path(), std::ios::app) << "x";
    EXPECT_FALSE(trusted());
    // The check that ran stamped the content anew.
    EXPECT_TRUE(trusted());
}

TEST_F(Startup, AMissingOrUnwritableCacheStillStartsTheGame) {
    std::ofstream(_dir.Path() / "not-a-folder") << "x";
    // A regular file stands where the cache folder should be in the first case, and where its
    // parent should be in the second, so neither folder can be created.
    for (const fs::path& cache : {_dir.Path() / "not-a-folder", _dir.Path() / "not-a-folder" / "below"}) {
        engine::Paths::SetCacheDir(cache);
        testing_support::CapturingLog log;
        EXPECT_EQ(Run("Hello", log), 0) << cache << "\n" << log.All();
    }
}

// A run that is heard opens its sound device beside the window's renderer, and before its first scene: the
// menu's music, which starts as the scene wakes, has played from the first frame on (on the null device where
// the machine has none).
TEST_F(Startup, AHeardWindowedRunPlaysItsFirstScenesMusicFromTheStart) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no display to open a window on";
    const fs::path dump = _dir.Path() / "dump.json";
    // Built here and not through Run, which would add --headless and stop after 3 frames. The
    // fixed step makes the played time depend on the frame count and not on the machine: 30 frames
    // of 0.0166667 s are 0.5 s.
    const std::vector<std::string> args = {"--size",        "320x180",
                                           "--scene",       "MainMenu",
                                           "--frames",      "30",
                                           "--fixed-step",  "0.0166667",
                                           "--dump",        dump.string(),
                                           "--dump-at",     "30",
                                           "--data-dir",    (_dir.Path() / "data").string(),
                                           "--content-dir", (_dir.Path() / "content").string()};
    std::string error;
    const auto options = app::ParseOptions(args, error);
    ASSERT_TRUE(options) << error;
    testing_support::CapturingLog log;
    ASSERT_EQ(app::RunGame(*options), 0) << log.All();

    const nlohmann::json snapshots = nlohmann::json::parse(testing_support::ReadText(dump));
    ASSERT_EQ(snapshots.size(), 1u);
    const nlohmann::json music =
        testing_support::FieldsOf(testing_support::NodeAt(snapshots[0], "/Music"), "AudioSource");
    EXPECT_EQ(music["isPlaying"], true) << music;
    EXPECT_EQ(music["playCount"], 1) << music;
    // The tolerance of 0.05 s is three frames. Music that began five frames late would stand near
    // 0.42 s and fail.
    EXPECT_NEAR(music["time"].get<float>(), 0.5f, 0.05f) << "playing since the scene woke, 30 frames ago";
}
