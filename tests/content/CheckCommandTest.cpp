// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "app/GameRun.h"
#include "app/Options.h"
#include "engine/content/ContentCheck.h"
#include "engine/core/Paths.h"
#include "tests/content/ContentTestSupport.h"
#include "tests/support/CapturingLog.h"
#include "tests/support/TempDir.h"

using testing_support::TempDir;
namespace fs = std::filesystem;

namespace {
// A copy of the shipped content in a folder of the test's own, to break.
fs::path CopyContent(const TempDir& dir) {
    const fs::path copy = dir.Path() / "content";
    // The source is whatever folder Paths names at the moment, so a test copies before it points
    // Paths at the copy. Without the recursive option the subfolders would be left out.
    fs::copy(engine::Paths::ContentDir(), copy, fs::copy_options::recursive);
    return copy;
}

// Changes only the first match, so the text given must be long enough to pick out the right place.
// The whole file is in memory before it is opened again for writing, which empties it.
void Replace(const fs::path& file, const std::string& from, const std::string& to) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    std::string s = text.str();
    const auto at = s.find(from);
    // Stops a test from running on unbroken content once a shipped file has been reworded. ASSERT
    // leaves only this function, not the test that called it, and needs it to return void.
    ASSERT_NE(at, std::string::npos) << from << " not in " << file;
    s.replace(at, from.size(), to);
    std::ofstream(file, std::ios::trunc) << s;
}

int Check(const std::vector<std::string>& args, std::string& output) {
    std::ostringstream out;
    const int code = engine::RunContentCheck(args, out);
    output = out.str();
    return code;
}
}  // namespace

TEST(CheckCommand, TheShippedContentIsClean) {
    content_tests::RegisterTestKinds();
    std::string output;
    // With no path given, the checker takes the current content folder.
    EXPECT_EQ(Check({}, output), 0) << output;
    EXPECT_NE(output.find("0 error(s)"), std::string::npos) << output;
    EXPECT_EQ(output.find("skipped"), std::string::npos)
        << "every shipped file is of a kind the checker reads\n"
        << output;
}

TEST(CheckCommand, OneBrokenFieldFailsWithItsFileAndPlace) {
    content_tests::RegisterTestKinds();
    TempDir dir;
    const fs::path content = CopyContent(dir);
    Replace(content / "scenes/hello.json", R"("position": [0, 0, 1])", R"("position": [0, "up", 1])");
    std::string output;
    EXPECT_EQ(Check({content.string()}, output), 1);
    // A bad element is reported at the place of the whole vector, with the value printed in full,
    // so the place has no index after "position".
    EXPECT_NE(
        output.find("scenes/hello.json:/nodes/0/children/1/transform/position: expected [x, y, z], found "
                    "[0,\"up\",1]"),
        std::string::npos)
        << output;
    EXPECT_NE(output.find("1 error(s)"), std::string::npos) << output;
}

TEST(CheckCommand, ListsEveryErrorOfEveryKindOfFileAtOnce) {
    content_tests::RegisterTestKinds();
    TempDir dir;
    const fs::path content = CopyContent(dir);
    Replace(content / "prefabs/cardboard_box.json", R"("tag": "Box")", R"("tag": 7)");
    // Layers run from 0 to 31, so 40 is refused. The name "Ground" then stands for no layer, and
    // scenes that use it fail as well; the last message expected below is one of those.
    Replace(content / "layers.json", R"("Ground": 11)", R"("Ground": 40)");
    Replace(content / "build_list.json", R"("file": "cut_scene_4")", R"("file": "cut_scene_9")");
    fs::create_directories(content / "tunes");
    // The loader for tunes looks for the word "notes" in the text, so an empty object is enough to
    // make it fail.
    std::ofstream(content / "tunes/broken.json") << "{}";
    // Assets no scene uses yet are checked too.
    std::ofstream(content / "models/stool.json") << R"({"parts": [{"shape": "pyramid", "size": [1, 1, 1]}]})";
    std::ofstream(content / "anim/wobble.clip.json")
        << R"({"name": "wobble", "length": "long", "bones": {}})";
    std::ofstream(content / "sounds/squeak.json") << R"({"voices": 3})";
    // The game has no Gadget. The checker knows the type, and that its speed is a number, because
    // RegisterTestKinds has added it.
    std::ofstream(content / "scenes/gadget.json")
        << R"({"nodes": [{"name": "G", "components": [{"type": "Gadget", "fields": {"speed": "fast"}}]}]})";
    std::string output;
    // The result is 1 however many errors there are; it is not a count.
    EXPECT_EQ(Check({content.string()}, output), 1);
    // Each message is looked for on its own, so the order in which the checker visits the files
    // does not matter.
    for (const char* expected : {
             "prefabs/cardboard_box.json:/tag: expected a tag (a string), found 7",
             "layers.json:/layers/Ground: expected a layer number 0 to 31, found 40",
             "build_list.json:/scenes/4/file: expected a scene file, found no file",
             "tunes/broken.json:/: ",
             "models/stool.json:/parts/0/shape: expected one of",
             "anim/wobble.clip.json:/length: expected a number, found \"long\"",
             "sounds/squeak.json:/voices: no key \"voices\" here",
             "scenes/gadget.json:/nodes/0/components/0/fields/speed: expected a number, found \"fast\"",
             // The unnamed layer is also unknown to the scenes that use it.
             "scenes/hello.json:/nodes/0/children/0/layer: expected a layer number 0 to 31 or a layer name",
         }) {
        EXPECT_NE(output.find(expected), std::string::npos) << expected << "\n" << output;
    }
}

TEST(CheckCommand, AFolderWithNoContentFailsWithAClearMessage) {
    content_tests::RegisterTestKinds();
    struct Case {
        const char* what;
        std::vector<std::string> files;  // made under the temporary folder
        const char* checked;             // the path given to the checker, under the temporary folder
        const char* error;
    };
    // The first two cases have no build list in the folder or above it, so the folder is not
    // content at all. In the last two the list is found, but nothing under the path given is of a
    // content kind.
    const Case cases[] = {
        {"an empty folder",
         {},
         "stuff",
         "expected a content folder (one that holds build_list.json), found an empty folder"},
        {"content files but no build list",
         {"stuff/notes.txt", "stuff/scenes/hello.json"},
         "stuff",
         "expected a content folder (one that holds build_list.json), found 2 file(s) and no build_list.json "
         "in it "
         "or above it"},
        {"a content folder's notes",
         {"stuff/build_list.json", "stuff/docs/notes.txt"},
         "stuff/docs",
         "expected a content file to check, found only 1 file(s) of no content kind"},
        {"a note in a content folder",
         {"stuff/build_list.json", "stuff/notes.txt"},
         "stuff/notes.txt",
         "expected a content file to check, found only 1 file(s) of no content kind"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        // Made here because the case of the empty folder lists no files that would bring it into
        // being.
        fs::create_directories(dir.Path() / "stuff");
        for (const std::string& file : c.files) {
            fs::create_directories((dir.Path() / file).parent_path());
            // Every file gets the same text, a valid build list, so a note is turned down for its
            // name and place and not for what it holds.
            std::ofstream(dir.Path() / file) << R"({"scenes": [{"name": "Hello", "file": "hello"}]})";
        }
        const fs::path checked = dir.Path() / c.checked;
        std::string output;
        EXPECT_EQ(Check({checked.string()}, output), 1) << output;
        // The message must begin with the path that was passed in, even when the build list lies
        // in a folder above it.
        EXPECT_NE(output.find(checked.string() + ": " + c.error), std::string::npos) << output;
        // One line says it for the folder, not one for each file in it.
        EXPECT_NE(output.find(" 1 error(s)"), std::string::npos) << output;
    }
}

TEST(CheckCommand, TheExecutableExitsWithOneAndPrintsThePlace) {
    TempDir dir;
    const fs::path content = CopyContent(dir);
    Replace(content / "scenes/sandbox_scene.json", R"("layer": "UI")", R"("layer": "Cat")");
    const fs::path out = dir.Path() / "out.txt";
    // Standard error is sent to the same file as standard output, so the message is found
    // whichever of the two it is printed to.
    const std::string command =
        std::string(GP_GINGERPAW_EXE) + " check " + content.string() + " > " + out.string() + " 2>&1";
    const int status = std::system(command.c_str());
    // What std::system returns here is a wait status, not an exit code. WEXITSTATUS means
    // something only when the program ended by itself and was not killed by a signal.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    std::ifstream in(out);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("scenes/sandbox_scene.json:/nodes/1/layer: expected a layer number"),
              std::string::npos)
        << text.str();

    // The output file has been read by now, since this second run overwrites it. A run on the
    // shipped content must give 0, which shows that the 1 above came from the broken layer.
    const std::string clean = std::string(GP_GINGERPAW_EXE) + " check " +
                              engine::Paths::ContentDir().string() + " > " + out.string() + " 2>&1";
    const int cleanStatus = std::system(clean.c_str());
    ASSERT_TRUE(WIFEXITED(cleanStatus));
    EXPECT_EQ(WEXITSTATUS(cleanStatus), 0);
}

TEST(CheckCommand, TheGameRefusesToStartOnABrokenSceneWithTheSameMessage) {
    TempDir dir;
    const fs::path content = CopyContent(dir);
    Replace(content / "scenes/cut_scene_3.json", R"("name": "Stage")", R"("name": "Stage", "active": "no")");
    std::string error;
    // The run has no window, ends after two frames and is given a data folder under the temporary
    // one.
    auto options = app::ParseOptions(
        {"--headless", "--frames", "2", "--data-dir", (dir.Path() / "data").string()}, error);
    ASSERT_TRUE(options) << error;
    const fs::path previous = engine::Paths::ContentDir();
    engine::Paths::SetContentDir(content);
    testing_support::CapturingLog log;
    const int code = app::RunGame(*options);
    // The content folder is shared by the whole process, so it is put back before the checks,
    // ahead of any way out of the test.
    engine::Paths::SetContentDir(previous);
    EXPECT_EQ(code, 1);
    EXPECT_EQ(
        log.Count("scenes/cut_scene_3.json:/nodes/0/children/1/active: expected true or false, found \"no\""),
        1)
        << log.All();
}

TEST(CheckCommand, EachContentErrorIsLoggedOnceAtStart) {
    // Both play scenes include the house, so whatever is broken in it is met twice while the game checks
    // its scenes at start.
    struct Case {
        const char* what;
        const char* file;
        const char* from;
        const char* to;
        const char* error;
    };
    // The last case replaces the first brace with a brace and an extra key, so "voices" becomes
    // the first member of the sound and the rest of the file stays as it was.
    const Case cases[] = {
        {"a model of the house", "models/bed.json", R"("shape": "box")", R"("shape": "pyramid")",
         "models/bed.json:/parts/0/shape: expected one of"},
        {"a prefab of the house", "prefabs/flower_pot.json", R"("mass": 0.8)", R"("mass": "heavy")",
         "prefabs/flower_pot.json:/components/0/fields/mass: expected a number"},
        {"a sound of a prefab of the house", "sounds/flower_pot_break.json", "{", R"({"voices": 3, )",
         "sounds/flower_pot_break.json:/voices: no key \"voices\" here"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const fs::path content = CopyContent(dir);
        Replace(content / c.file, c.from, c.to);
        std::string error;
        auto options = app::ParseOptions(
            {"--headless", "--frames", "2", "--data-dir", (dir.Path() / "data").string()}, error);
        // Options that do not parse leave the test here, before the content folder has been
        // changed.
        ASSERT_TRUE(options) << error;
        const fs::path previous = engine::Paths::ContentDir();
        engine::Paths::SetContentDir(content);
        testing_support::CapturingLog log;
        const int code = app::RunGame(*options);
        engine::Paths::SetContentDir(previous);
        EXPECT_EQ(code, 1);
        // Once exactly: none would mean the fault was missed, and two that it was reported for
        // both scenes. The total checked next shows that no other message was counted along with
        // it.
        EXPECT_EQ(log.Count(c.error), 1) << log.All();
        EXPECT_EQ(log.Count("content: 1 error(s) in the content"), 1) << log.All();
    }
}
