// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/DiskCache.h"
#include "tests/support/TempDir.h"

using engine::ContentHash;
using engine::DiskCache;
using testing_support::TempDir;
namespace fs = std::filesystem;

namespace {
// Binary mode keeps the bytes unchanged, with no newline translation. A file that cannot be opened
// gives an empty string.
std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
// The temporary stream is destroyed at the end of the statement, which flushes and closes the file
// before anyone reads it.
void WriteAll(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}
}  // namespace

TEST(DiskCache, GivesBackWhatWasStoredOnlyForTheSameKey) {
    TempDir dir;
    // The name becomes a folder under the given path, here "sounds", which is where the entries
    // are counted below.
    const DiskCache cache("sounds", dir.Path());
    const std::string bytes(100003, 'x');
    ASSERT_TRUE(cache.Write("sounds/pot_break", 7, bytes));
    EXPECT_EQ(cache.Read("sounds/pot_break", 7), bytes);
    EXPECT_TRUE(cache.Holds("sounds/pot_break", 7));
    // Made from other inputs: stale, never trusted.
    EXPECT_FALSE(cache.Read("sounds/pot_break", 8));
    EXPECT_FALSE(cache.Holds("sounds/pot_break", 8));
    EXPECT_FALSE(cache.Read("sounds/other", 7));
    // Stored over, the new bytes are what is read; nothing half-written is left beside the entry.
    ASSERT_TRUE(cache.Write("sounds/pot_break", 8, "short"));
    EXPECT_EQ(cache.Read("sounds/pot_break", 8), "short");
    // An entry holds one version: storing under key 8 has replaced what was stored under 7.
    EXPECT_FALSE(cache.Read("sounds/pot_break", 7));
    int files = 0;
    // The iterator does not descend into folders, so this counts what lies directly in the cache
    // folder. A leftover temporary file would make it 2.
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir.Path() / "sounds")) ++files;
    EXPECT_EQ(files, 1);
}

TEST(DiskCache, ADamagedEntryIsNotReturned) {
    struct Case {
        const char* what;
        // A plain function pointer is enough because none of the lambdas below captures anything.
        std::string (*damage)(std::string);
    };
    // The two changed-byte cases flip a single bit and keep the length, so comparing sizes cannot
    // find them. The other cases alter the length, the content or both.
    const Case cases[] = {
        {"cut short", [](std::string b) { return b.substr(0, b.size() - 1); }},
        {"cut inside the header", [](std::string b) { return b.substr(0, 10); }},
        {"a byte of the data changed",
         [](std::string b) {
             b[b.size() - 3] ^= 0x10;
             return b;
         }},
        {"a byte of the header changed",
         [](std::string b) {
             b[2] ^= 0x01;
             return b;
         }},
        {"longer than it says", [](std::string b) { return b + "zz"; }},
        {"empty", [](std::string) { return std::string(); }},
        {"another file altogether", [](std::string) { return std::string(4096, '\xff'); }},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const DiskCache cache("fonts", dir.Path());
        ASSERT_TRUE(cache.Write("font", 42, std::string(5000, 'a') + "end"));
        // ReadAll finishes before WriteAll opens the same file, so truncating it loses nothing.
        WriteAll(cache.PathOf("font"), c.damage(ReadAll(cache.PathOf("font"))));
        // The key is the one stored, so only the damage can be the reason for the refusal.
        EXPECT_FALSE(cache.Read("font", 42)) << c.what;
        // What the caller makes again goes over it.
        ASSERT_TRUE(cache.Write("font", 42, "again")) << c.what;
        EXPECT_EQ(cache.Read("font", 42), "again") << c.what;
    }
}

TEST(DiskCache, ACacheThatCannotBeWrittenIsOnlyEmpty) {
    TempDir dir;
    // The cache folder's place is taken by a file: nothing can be made under it.
    WriteAll(dir.Path() / "blocked", "a file");
    // Its parent is a regular file, so no folder can be created there. The calls must answer false
    // rather than throw.
    const DiskCache cache("sounds", dir.Path() / "blocked");
    EXPECT_FALSE(cache.Write("clip", 1, "bytes"));
    EXPECT_FALSE(cache.Read("clip", 1));
    EXPECT_FALSE(cache.Holds("clip", 1));
}

TEST(ContentHash, EveryPieceAndWhereItEndsCounts) {
    const auto hash = [](std::string_view a, std::string_view b) {
        return ContentHash().Add(a).Add(b).Value();
    };
    EXPECT_EQ(hash("ab", "c"), hash("ab", "c"));
    // Both pairs join to "abc". They differ only in where the first piece ends, so the boundary
    // has to enter the hash.
    EXPECT_NE(hash("ab", "c"), hash("a", "bc"));
    // The sixteen characters differ in the last place here and in the first place below, so both
    // ends of a longer piece must count.
    EXPECT_NE(hash("abcdefgh12345678", ""), hash("abcdefgh12345679", ""));
    EXPECT_NE(hash("abcdefgh12345678", ""), hash("bbcdefgh12345678", ""));
    // Sixteen hexadecimal digits spell 64 bits.
    EXPECT_EQ(ContentHash().Add(std::string_view("x")).Hex().size(), 16u);
}
