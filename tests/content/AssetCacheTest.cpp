// SPDX-License-Identifier: MIT
// The asset cache from several threads: the start-up warm-up loads sounds while the first scene loads.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <stdexcept>
#include <thread>

#include "engine/core/Paths.h"
#include "engine/scene/Assets.h"
#include "tests/support/TempDir.h"

namespace {
// A note is a text file under notes/; a note whose text is "see NAME" loads note NAME first.
struct Note {
    std::string text;
    // Null for a note that names no other. Otherwise it shares ownership, so the note referred to
    // lives at least as long as this one.
    std::shared_ptr<const Note> seeAlso;
};
// Counts the runs of the loader, including those that throw. It is atomic because loaders run on
// the threads that ask.
std::atomic<int> loads{0};
// While true, a loader waits inside its run. A test that sets it must clear it before joining its
// threads, or they never end.
std::atomic<bool> held{false};

// The cache and the content folder belong to the whole process, so they are reset both before and
// after a test. The reset in TearDown comes while the temporary folder still exists, since gtest
// destroys the fixture afterwards.
class AssetCache : public ::testing::Test {
protected:
    void SetUp() override {
        // The kind is registered once for the process, by the first test to get here. The loader
        // captures nothing and uses only variables of this file, so it stays valid after the
        // fixture that registered it is gone.
        static const bool registered = [] {
            engine::Assets::RegisterKind<Note>(
                "note",
                [](const engine::AssetSource& source, std::string& error) -> std::shared_ptr<Note> {
                    ++loads;
                    if (source.text == "throw") throw std::runtime_error("the note is torn");
                    while (held) std::this_thread::sleep_for(std::chrono::milliseconds(1));
                    auto note = std::make_shared<Note>(Note{source.text, nullptr});
                    // Searching backwards from position 0 can match only at the start, so this
                    // asks whether the text begins with "see ". For "see notes/b" the name passed
                    // on is "notes/b".
                    if (source.text.rfind("see ", 0) == 0) {
                        // The inner request runs on the same thread, inside the outer load, which
                        // is how a chain of notes can lead back to its start. It writes to the
                        // same error string, so the outer caller gets the reason when this returns
                        // null.
                        note->seeAlso = engine::Assets::Get<Note>(source.text.substr(4), error);
                        if (!note->seeAlso) return nullptr;
                    }
                    return note;
                },
                ".txt", "notes");
            return true;
        }();
        (void)registered;
        engine::Paths::SetContentDir(dir.Path());
        std::filesystem::create_directories(dir.Path() / "notes" / "deep");
        engine::Assets::ClearCache();
        loads = 0;
        held = false;
    }
    void TearDown() override {
        engine::Assets::ClearCache();
        engine::Paths::SetContentDir({});
    }
    void Write(const std::string& name, const std::string& text) {
        // The stream is a temporary, closed at the end of the statement, so the file is complete
        // before anything loads it. The folder must already exist, because a stream does not
        // create one.
        std::ofstream(dir.Path() / (name + ".txt")) << text;
    }
    testing_support::TempDir dir;
};
}  // namespace

TEST_F(AssetCache, ThreadsAskingForTheSameAssetShareOneLoad) {
    Write("notes/song", "la la");
    // Set before any thread starts, so the first load cannot finish and fill the cache before the
    // other threads ask.
    held = true;
    std::vector<std::shared_ptr<const Note>> got(4);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < got.size(); ++i) {
        threads.emplace_back([&got, i] {
            std::string error;
            // Each thread writes only its own element and the vector never changes size, so the
            // results need no lock. They are read after the joins.
            got[i] = engine::Assets::Get<Note>("notes/song", error);
        });
    }
    while (loads == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));  // the others reach the cache meanwhile
    held = false;
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(loads, 1);
    for (const auto& note : got) {
        ASSERT_TRUE(note);
        // The pointers themselves are compared: equal text in separate copies would not do.
        EXPECT_EQ(note, got[0]);
    }
    EXPECT_EQ(engine::Assets::NameOf<Note>(got[0]), "notes/song");
}

TEST_F(AssetCache, AnAssetThatRefersToItselfFailsWithAnError) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> files;
    };
    const Case cases[] = {
        {"itself", {{"notes/loop", "see notes/loop"}}},
        {"through another", {{"notes/a", "see notes/b"}, {"notes/b", "see notes/a"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this, notes kept from the case before could answer in place of a load.
        engine::Assets::ClearCache();
        for (const auto& [name, text] : c.files) Write(name, text);
        std::string error;
        EXPECT_FALSE(engine::Assets::Get<Note>(c.files.front().first, error));
        // The note named is the one first asked for. In the second case notes/a loads notes/b,
        // which asks for notes/a again while that is still loading.
        EXPECT_NE(error.find("the note \"" + c.files.front().first + "\" refers to itself"),
                  std::string::npos)
            << error;
    }
}

TEST_F(AssetCache, AFailureIsNotKeptSoAMendedFileLoadsNextTime) {
    std::string error;
    EXPECT_FALSE(engine::Assets::Get<Note>("notes/later", error));
    EXPECT_NE(error.find("does not exist"), std::string::npos) << error;
    Write("notes/later", "here now");
    // The string is used again, so the old message is removed first; otherwise it would be printed
    // if the second load failed.
    error.clear();
    const auto note = engine::Assets::Get<Note>("notes/later", error);
    ASSERT_TRUE(note) << error;
    EXPECT_EQ(note->text, "here now");
}

TEST_F(AssetCache, ALoaderThatThrowsIsAFailureThatNamesTheFile) {
    Write("notes/torn", "throw");
    std::string error;
    // The exception must not leave Get. It becomes a null result, with the file name put before
    // the exception's own text.
    EXPECT_FALSE(engine::Assets::Get<Note>("notes/torn", error));
    EXPECT_NE(error.find("torn.txt: the note is torn"), std::string::npos) << error;
    error.clear();
    EXPECT_FALSE(engine::Assets::Get<Note>("notes/torn", error)) << "asked again, it fails again";
    EXPECT_NE(error.find("the note is torn"), std::string::npos) << error;
}

TEST_F(AssetCache, ContentNamesListsTheKindsFilesLargestFirst) {
    Write("notes/short", "a");
    Write("notes/deep/long", std::string(300, 'x'));
    Write("notes/middle", std::string(20, 'x'));
    // At 1000 bytes this is the largest file in the folder, so it would head the list if the
    // kind's .txt ending were ignored.
    std::ofstream(dir.Path() / "notes" / "readme.md") << std::string(1000, 'x');  // not a note
    EXPECT_EQ(engine::Assets::ContentNames<Note>(),
              (std::vector<std::string>{"notes/deep/long", "notes/middle", "notes/short"}));
}
