// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Paths.h"
#include "tests/support/TempDir.h"

using engine::ContentLookup;
using engine::ContentPlace;
using engine::Paths;
using testing_support::TempDir;
namespace fs = std::filesystem;

namespace {
// Makes the folders of a fake layout; a folder ending in "content" gets a build list, as real content has.
void Make(const fs::path& root, const std::vector<std::string>& folders) {
    for (const std::string& folder : folders) {
        fs::create_directories(root / folder);
        // The test is on the end of the name, so "opt/share/gingerpaw/content_not" is made but
        // stays without a build list. The case that must pass over that folder depends on this.
        if (folder.ends_with("content"))
            std::ofstream(root / folder / "build_list.json") << "{\"scenes\": []}";
    }
}
}  // namespace

TEST(Paths, TheContentFolderIsLookedForInOrder) {
    struct Case {
        const char* what;
        std::vector<std::string> folders;  // made under a fresh folder
        bool given;                        // --content-dir names "mine"
        bool environment;                  // $GINGERPAW_CONTENT_DIR names "env"
        const char* expected;              // the folder found, under the fresh folder
        const char* how;                   // what the game says of it
        bool found = true;                 // whether any place held content
    };
    // In each of the first four cases a place of lower rank is filled or named too, so the
    // expected folder wins by its rank and not for lack of a rival. The last case shows the
    // fallback: with no content anywhere, `dir` is still the source tree's folder, but `found` is
    // false.
    const Case cases[] = {
        {"the option first",
         {"opt/bin", "opt/share/gingerpaw/content", "src/content"},
         true,
         true,
         "mine",
         "--content-dir"},
        {"then the environment",
         {"opt/bin", "opt/share/gingerpaw/content", "src/content"},
         false,
         true,
         "env",
         "$GINGERPAW_CONTENT_DIR"},
        {"then an installed tree",
         {"opt/bin", "opt/share/gingerpaw/content", "opt/bin/content", "src/content"},
         false,
         false,
         "opt/share/gingerpaw/content",
         "installed beside the executable"},
        {"then a content folder next to the program",
         {"opt/bin/content", "src/content"},
         false,
         false,
         "opt/bin/content",
         "installed beside the executable"},
        {"a share folder with no build list is not content",
         {"opt/bin", "opt/share/gingerpaw/content_not", "src/content"},
         false,
         false,
         "src/content",
         "the source tree's"},
        {"nothing anywhere", {"opt/bin"}, false, false, "src/content", "found no build_list.json in", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh folder for each case keeps the trees of earlier cases from being found.
        TempDir dir;
        Make(dir.Path(), c.folders);
        ContentLookup lookup;
        // Neither "mine" nor "env" is created by Make, yet both cases expect `found` to be true: a
        // folder named by the option or the environment is taken as it is, without a look for a
        // build list.
        if (c.given) lookup.given = dir.Path() / "mine";
        if (c.environment) lookup.environment = dir.Path() / "env";
        // There is no file at this path; the path alone is what counts. From its folder opt/bin
        // come the two installed places, ../share/gingerpaw/content and the content folder right
        // beside the program.
        lookup.executable = dir.Path() / "opt/bin/gingerpaw";
        lookup.sourceTree = dir.Path() / "src/content";
        const ContentPlace place = Paths::FindContentDir(lookup);
        EXPECT_EQ(place.dir, dir.Path() / c.expected);
        EXPECT_NE(place.how.find(c.how), std::string::npos) << place.how;
        EXPECT_EQ(place.found, c.found);
    }
}

TEST(Paths, ANotFoundContentFolderNamesEveryPlaceLookedIn) {
    TempDir dir;
    // The members are filled by position, so this depends on their order in ContentLookup: given,
    // environment, executable, source tree. The first two are empty, which means that neither was
    // named.
    const ContentPlace place =
        Paths::FindContentDir({{}, {}, dir.Path() / "opt/bin/gingerpaw", dir.Path() / "src/content"});
    EXPECT_FALSE(place.found);
    // Nothing was created under the fresh folder, so the search runs through all three places, and
    // the message must name each by its full path.
    for (const fs::path& looked : {dir.Path() / "opt/share/gingerpaw/content", dir.Path() / "opt/bin/content",
                                   dir.Path() / "src/content"}) {
        EXPECT_NE(place.how.find(looked.string()), std::string::npos) << place.how;
    }
}
