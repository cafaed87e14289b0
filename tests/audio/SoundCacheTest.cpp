// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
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

// A run on the silent device takes a kept sound's length from the entry's header and reads its samples only
// when something asks for them; by then the entry may have gone bad, and the samples must still be right.
TEST_F(SoundCacheTest, OnTheSilentDeviceSamplesAreReadOnlyWhenAskedForAndStillRight) {
    const std::vector<std::int16_t> rendered = Rendered(kRecipe);
    const auto file = _dir.Path() / "sounds" / "sounds_test.bin";
    const struct {
        const char* name;
        std::function<void()> meanwhile;  // what happens to the entry before the samples are asked for
    } cases[] = {
        {"entry intact", [] {}},
        {"entry removed", [&] { std::filesystem::remove(file); }},
        {"entry damaged",
         [&] {
             std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
             f.seekp(-3, std::ios::end);
             f.put('\x5a');
         }},
    };
    engine::Audio::Open(engine::Audio::DeviceKind::Silent);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Load(kRecipe);  // rendered and kept, or taken from the cache
        ASSERT_TRUE(std::filesystem::exists(file));
        const auto clip = Load(kRecipe);
        EXPECT_EQ(clip->SampleCount(), rendered.size());
        EXPECT_FLOAT_EQ(clip->Duration(), static_cast<float>(rendered.size()) / clip->SampleRate());
        EXPECT_FALSE(clip->IsLoop());
        c.meanwhile();
        EXPECT_EQ(clip->Pcm(), rendered);
    }
    engine::Audio::Open(engine::Audio::DeviceKind::Null);
}
