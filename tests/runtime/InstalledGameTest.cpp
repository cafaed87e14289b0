// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/TempDir.h"

using testing_support::TempDir;
namespace fs = std::filesystem;

namespace {
struct Outcome {
    int code = -1;
    std::string output;
};

// Runs `command` in the shell from `cwd`, without the content folder the test suite names in its
// environment, so that the game finds its content the way a player's copy does.
Outcome RunIn(const fs::path& cwd, const std::string& command) {
    const fs::path out = cwd / "out.txt";
    const std::string line = "cd '" + cwd.string() + "' && env -u GINGERPAW_CONTENT_DIR " + command + " > '" +
                             out.string() + "' 2>&1";
    const int status = std::system(line.c_str());
    Outcome run;
    if (WIFEXITED(status)) run.code = WEXITSTATUS(status);
    std::ifstream in(out);
    std::stringstream text;
    text << in.rdbuf();
    run.output = text.str();
    return run;
}

void Replace(const fs::path& file, const std::string& from, const std::string& to) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    std::string s = text.str();
    const auto at = s.find(from);
    ASSERT_NE(at, std::string::npos) << from << " not in " << file;
    s.replace(at, from.size(), to);
    std::ofstream(file, std::ios::trunc) << s;
}
}  // namespace

TEST(InstalledGame, RunsFromAnywhereWithTheContentInstalledBesideIt) {
    TempDir dir;
    const fs::path elsewhere = dir.Path() / "elsewhere";
    fs::create_directories(elsewhere);
    const Outcome install =
        RunIn(elsewhere, std::string("'") + GP_CMAKE_COMMAND + "' --install '" + GP_BUILD_DIR +
                             "' --prefix '" + (dir.Path() / "prefix").string() + "'");
    ASSERT_EQ(install.code, 0) << install.output;
    // An installed tree may be moved as a whole.
    const fs::path prefix = dir.Path() / "moved";
    fs::rename(dir.Path() / "prefix", prefix);
    const fs::path content = prefix / "share/gingerpaw/content";
    ASSERT_TRUE(fs::is_regular_file(content / "build_list.json"));
    const std::string game = "'" + (prefix / "bin/gingerpaw").string() + "'";
    const std::string run =
        game + " --headless --frames 2 --data-dir '" + (dir.Path() / "data").string() + "'";

    const Outcome check = RunIn(elsewhere, game + " check");
    EXPECT_EQ(check.code, 0) << check.output;
    EXPECT_NE(check.output.find(" 0 error(s)"), std::string::npos) << check.output;
    const Outcome clean = RunIn(elsewhere, run);
    EXPECT_EQ(clean.code, 0) << clean.output;

    // A broken installed scene shows that the installed content is what the game reads, not the source
    // tree's.
    Replace(content / "scenes/hello.json", R"("position": [0, 0, 1])", R"("position": [0, "up", 1])");
    const std::string broken =
        "share/gingerpaw/content/scenes/hello.json:/nodes/0/children/1/transform/position";
    const Outcome refused = RunIn(elsewhere, run);
    EXPECT_EQ(refused.code, 1) << refused.output;
    EXPECT_NE(refused.output.find(broken), std::string::npos) << refused.output;

    // The option, then the environment, come before the installed content.
    const Outcome given = RunIn(elsewhere, run + " --content-dir '" + GP_SOURCE_DIR + "/content'");
    EXPECT_EQ(given.code, 0) << given.output;
    const Outcome fromEnvironment =
        RunIn(elsewhere, "GINGERPAW_CONTENT_DIR='" + std::string(GP_SOURCE_DIR) + "/content' " + run);
    EXPECT_EQ(fromEnvironment.code, 0) << fromEnvironment.output;

    // A folder that is not content is named, with the way to name the right one.
    const Outcome wrong = RunIn(elsewhere, run + " --content-dir '" + elsewhere.string() + "'");
    EXPECT_EQ(wrong.code, 1);
    EXPECT_NE(wrong.output.find(elsewhere.string() + " is not a content folder (given by --content-dir)"),
              std::string::npos)
        << wrong.output;
}
