// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/SoundCache.h"
#include "engine/audio/SoundClip.h"
#include "engine/core/Paths.h"
#include "tests/support/TempDir.h"

using engine::SoundCache;
using engine::SoundClip;
using testing_support::TempDir;

namespace {
const std::string kRecipe = R"({"seed": 3, "peak": -6, "layers": [{"wave": "sine", "freq": 440,
    "envelope": {"attack": 0.001, "decay": 0.05, "sustain": 0, "release": 0.01}}]})";

// Each test keeps its sounds in a folder of its own.
class SoundCacheTest : public testing::Test {
protected:
    void SetUp() override { engine::Paths::SetCacheDir(_dir.Path()); }
    void TearDown() override { engine::Paths::SetCacheDir({}); }

    static std::shared_ptr<SoundClip> Load(const std::string& text) {
        engine::AssetSource source{"sounds/test", "content/sounds/test.json", text};
        std::string error;
        auto clip = engine::LoadSoundClip(source, error);
        EXPECT_TRUE(clip) << error;
        return clip;
    }
    static std::vector<std::int16_t> Rendered(const std::string& text) {
        std::string error;
        return engine::RenderSoundClip(text, "test.json", "sounds/test", error)->Pcm();
    }

    TempDir _dir;
};
}  // namespace

TEST_F(SoundCacheTest, ASoundRenderedOnceIsTakenFromTheCacheAfterwards) {
    const auto first = Load(kRecipe);
    ASSERT_TRUE(SoundCache().Holds("sounds/test", kRecipe));
    // Plant other samples under the same recipe: a load that returns them did not render.
    const SoundClip planted("sounds/test", std::vector<std::int16_t>{1, 2, 3, 4}, 22050, true);
    ASSERT_TRUE(SoundCache().Store(planted, kRecipe));
    const auto second = Load(kRecipe);
    EXPECT_EQ(second->Pcm(), planted.Pcm());
    EXPECT_EQ(second->SampleRate(), 22050);
    EXPECT_TRUE(second->IsLoop());
    EXPECT_EQ(second->Name(), "sounds/test");
    EXPECT_NE(second->Id(), first->Id());
}

TEST_F(SoundCacheTest, WhatComesFromTheCacheIsWhatRenderingGives) {
    // A tune loops; an effect plays once.
    const std::string looped =
        R"({"seed": 5, "music": {"tempo": 240, "instruments": {"beep": [{"wave": "square",
        "duration": 0.05, "envelope": {"attack": 0.001, "decay": 0.05, "sustain": 0, "release": 0.01}}]},
        "patterns": {"a": {"beep": "C5 . E5 ."}}, "song": ["a"]}})";
    // A crash that ducks the music and carries across a room keeps that place in the mix.
    const std::string ducking = R"({"duckMusic": 12, "minDistance": 4,)" + kRecipe.substr(1);
    for (const std::string& text : {kRecipe, looped, ducking}) {
        const auto rendered = Load(text);
        const auto kept = Load(text);
        EXPECT_EQ(kept->GetMix().duckMusicDb, rendered->GetMix().duckMusicDb);
        EXPECT_EQ(kept->GetMix().minDistance, rendered->GetMix().minDistance);
        EXPECT_EQ(kept->Pcm(), rendered->Pcm());
        EXPECT_EQ(kept->Pcm(), Rendered(text));
        EXPECT_EQ(kept->IsLoop(), rendered->IsLoop());
        EXPECT_EQ(kept->SampleRate(), rendered->SampleRate());
    }
    EXPECT_TRUE(Load(looped)->IsLoop());
    EXPECT_EQ(Load(ducking)->GetMix().duckMusicDb, 12.0f);
    EXPECT_EQ(Load(ducking)->GetMix().minDistance, 4.0f);
}

TEST_F(SoundCacheTest, AnEditedRecipeOrADamagedEntryIsRenderedAgain) {
    Load(kRecipe);
    const SoundClip planted("sounds/test", std::vector<std::int16_t>{9, 9, 9}, 44100, false);
    ASSERT_TRUE(SoundCache().Store(planted, kRecipe));

    // The recipe changed: the old entry is stale.
    const std::string edited = R"({"seed": 4,)" + kRecipe.substr(kRecipe.find("\"peak\"") - 1);
    EXPECT_EQ(Load(edited)->Pcm(), Rendered(edited));

    // Damaged on disk: rendered again and stored over.
    Load(kRecipe);
    ASSERT_TRUE(SoundCache().Store(planted, kRecipe));
    const auto file = _dir.Path() / "sounds" / "sounds_test.bin";
    ASSERT_TRUE(std::filesystem::exists(file));
    std::filesystem::resize_file(file, std::filesystem::file_size(file) - 2);
    EXPECT_EQ(Load(kRecipe)->Pcm(), Rendered(kRecipe));
    EXPECT_EQ(SoundCache().Find("sounds/test", kRecipe)->Pcm(), Rendered(kRecipe));
}

TEST_F(SoundCacheTest, ABrokenRecipeIsStillAnErrorAndNothingIsKept) {
    engine::AssetSource source{"sounds/test", "content/sounds/test.json", R"({"layers": 5})"};
    std::string error;
    EXPECT_FALSE(engine::LoadSoundClip(source, error));
    EXPECT_NE(error.find("content/sounds/test.json"), std::string::npos) << error;
    EXPECT_FALSE(SoundCache().Holds("sounds/test", source.text));
}

TEST_F(SoundCacheTest, ACacheFolderThatCannotBeWrittenStillGivesTheSound) {
    std::ofstream(_dir.Path() / "file") << "x";
    engine::Paths::SetCacheDir(_dir.Path() / "file");
    EXPECT_EQ(Load(kRecipe)->Pcm(), Rendered(kRecipe));
}
