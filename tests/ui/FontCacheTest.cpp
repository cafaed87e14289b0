// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "engine/core/Paths.h"
#include "engine/ui/Font.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {
// Checks that a font read back from the cache lays text out exactly like the newly baked one, and
// that a truncated cache entry does not spoil the next load. The test loads one font three times
// with the cache pointed at a temporary folder, and compares atlas and glyphs. It takes the first
// of two known font files that exists and is skipped when neither does.
const char* InstalledFont() {
    for (const char* path : {"/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf",
                             "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"}) {
        if (fs::exists(path)) return path;
    }
    return nullptr;
}

// Both fonts get the same text, size and box, so a difference in the glyphs can only come from the
// font's own data.
std::vector<engine::PlacedGlyph> Laid(const engine::Font& font) {
    std::vector<engine::PlacedGlyph> glyphs;
    font.Layout("Granny’s “cat” — AV Wa fi…", 37.0f, engine::Rect{{0, 0}, {300, 200}},
                engine::TextAlignment::MiddleCenter, true, glyphs);
    return glyphs;
}

void ExpectSame(const engine::Font& a, const engine::Font& b) {
    EXPECT_EQ(a.Atlas(), b.Atlas());
    const auto la = Laid(a);
    const auto lb = Laid(b);
    // ASSERT, because the loop indexes both lists by the length of the first.
    ASSERT_EQ(la.size(), lb.size());
    for (std::size_t i = 0; i < la.size(); ++i) {
        EXPECT_EQ(la[i].min, lb[i].min) << i;
        EXPECT_EQ(la[i].max, lb[i].max) << i;
        EXPECT_EQ(la[i].uvMin, lb[i].uvMin) << i;
        EXPECT_EQ(la[i].uvMax, lb[i].uvMax) << i;
    }
}
}  // namespace

TEST(FontCache, AKeptAtlasLaysTextOutAsTheBakedOneAndADamagedOneIsBakedAgain) {
    const char* path = InstalledFont();
    if (!path) GTEST_SKIP() << "no font installed";
    testing_support::TempDir dir;
    engine::Paths::SetCacheDir(dir.Path());
    std::string error;
    const auto baked = engine::Font::Load(path, error);
    ASSERT_TRUE(baked) << error;
    const fs::path entry = dir.Path() / "fonts" / (fs::path(path).filename().string() + ".bin");
    ASSERT_TRUE(fs::exists(entry));
    const auto kept = engine::Font::Load(path, error);
    ASSERT_TRUE(kept) << error;
    ExpectSame(*baked, *kept);

    fs::resize_file(entry, fs::file_size(entry) / 2);
    const auto again = engine::Font::Load(path, error);
    ASSERT_TRUE(again) << error;
    ExpectSame(*baked, *again);
    // The cache folder is a process-wide setting, so it is reset before dir deletes the folder it
    // points to.
    engine::Paths::SetCacheDir({});
}
