// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "app/Register.h"
#include "engine/audio/SoundClip.h"
#include "engine/audio/SoundStats.h"
#include "engine/core/Paths.h"
#include "engine/scene/Assets.h"

namespace {
// Checks the sound recipes in the content folder: that the sounds on a fixed list are there, that
// each recipe loads and keeps within limits of level, offset and length, and that the three music
// tracks loop without a jump. Names are gathered from the folder's .json files, so a new recipe is
// measured without a change here. Each is loaded through one helper that registers the components
// first and records a failure, after which the tests skip that clip and go on with the rest.
std::vector<std::string> ShippedSounds() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(engine::Paths::ContentDir() / "sounds")) {
        // The asset name is the folder plus the file name without its extension: box_in.json
        // becomes "sounds/box_in".
        if (entry.path().extension() == ".json") names.push_back("sounds/" + entry.path().stem().string());
    }
    // A directory is listed in no set order; sorting keeps the order of failures the same from run
    // to run.
    std::sort(names.begin(), names.end());
    return names;
}

engine::AssetRef<engine::SoundClip> Load(const std::string& name) {
    app::RegisterAllComponents();
    std::string error;
    auto clip = engine::Assets::Get<engine::SoundClip>(name, error);
    // Does not end the test, so callers must check the returned clip before using it.
    EXPECT_TRUE(clip) << error;
    return clip;
}
}  // namespace

TEST(Recipes, TheGameHasEverySoundItNeeds) {
    const std::vector<std::string> shipped = ShippedSounds();
    const std::set<std::string> have(shipped.begin(), shipped.end());
    for (const char* name : {"sounds/menu_music",   "sounds/house_calm",     "sounds/house_suspense",
                             "sounds/box_in",       "sounds/box_out",        "sounds/flower_pot_break",
                             "sounds/lamp_break",   "sounds/tv_fall",        "sounds/chandelier_crash",
                             "sounds/limb_knock_1", "sounds/eat_1",          "sounds/litter_scatter",
                             "sounds/footstep_1",   "sounds/granny_hmm",     "sounds/granny_grunt",
                             "sounds/pan_strike",   "sounds/pan_whoosh",     "sounds/cat_hiss",
                             "sounds/ui_click",     "sounds/hamster_squeak", "sounds/fish_splash"}) {
        // Checks one way only: recipes that are not on the list are fine.
        EXPECT_TRUE(have.count(name)) << name;
    }
}

// Every shipped recipe: no clipping, no DC, audible, and of a sensible length.
TEST(Recipes, EveryRecipePeaksAtOrBelowFullScaleWithNoDcOffset) {
    for (const std::string& name : ShippedSounds()) {
        const auto clip = Load(name);
        if (!clip) continue;
        const auto stats = engine::Measure(clip->Samples(), clip->SampleRate());
        EXPECT_LE(stats.peak, 1.0f) << name;
        EXPECT_LE(stats.peakDb, 0.0f) << name;
        EXPECT_LT(std::fabs(stats.dcOffset), 1e-3f) << name;
        EXPECT_GT(stats.rmsDb, -40.0f) << name << " is nearly silent";
        EXPECT_GT(stats.seconds, 0.02f) << name;
        EXPECT_LT(stats.seconds, 40.0f) << name;
        // A loop has no edge of its own to click at; its seam is measured in the next test.
        if (!clip->IsLoop()) {
            EXPECT_LT(std::fabs(clip->Samples().front()), 0.01f) << name << " starts with a click";
            EXPECT_LT(std::fabs(clip->Samples().back()), 0.001f) << name << " ends with a click";
        }
    }
}

TEST(Recipes, TheLoopingTracksJoinWithoutAJump) {
    for (const char* name : {"sounds/menu_music", "sounds/house_calm", "sounds/house_suspense"}) {
        const auto clip = Load(name);
        if (!clip) continue;
        EXPECT_TRUE(clip->IsLoop()) << name;
        const auto stats = engine::Measure(clip->Samples(), clip->SampleRate());
        // The seam is one more step between neighbours; it may be no larger than the steps inside.
        EXPECT_LE(stats.loopJump, stats.largestStep) << name;
        // And no louder a step than the music's own typical motion near the seam.
        const auto& s = clip->Samples();
        float nearSeam = 0.0f;
        // Starts at 1 because each step looks back one sample. Both loops need a track longer than
        // 2205 samples, which is 0.05 s at 44100 Hz.
        for (std::size_t i = 1; i < 2205; ++i) nearSeam = std::max(nearSeam, std::fabs(s[i] - s[i - 1]));
        for (std::size_t i = s.size() - 2205; i < s.size(); ++i) nearSeam = std::max(nearSeam, std::fabs(s[i] - s[i - 1]));
        // One percent of slack: if the largest step near the seam is 0.05, the jump may be up to
        // 0.0505.
        EXPECT_LE(stats.loopJump, nearSeam * 1.01f) << name;
    }
}

TEST(Recipes, AMissingRecipeIsAClearError) {
    // Called directly because the Load helper would count the missing clip as a failure.
    app::RegisterAllComponents();
    std::string error;
    EXPECT_FALSE(engine::Assets::Get<engine::SoundClip>("sounds/no_such_sound", error));
    EXPECT_NE(error.find("no sound recipe named \"sounds/no_such_sound\""), std::string::npos) << error;
}
