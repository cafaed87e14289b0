// SPDX-License-Identifier: MIT
// The sandbox's mix as the player hears it 4 m from a sound: every piece of mischief and the granny's steps
// carry over the music, the suspense track is as present as the calm one, and the chase layer adds to it.
#include <gtest/gtest.h>

#include "app/MixLevels.h"
#include "tests/objects/SandboxHouse.h"

using objects_test::SandboxHouse;

namespace {
// Measures the loaded sandbox's mix with MeasureMix, without acting on anything or letting time
// run, and compares levels in decibels. One report gives the music tracks' levels and a row for
// each sound, with how far it rises over the calm and the chase music. The distance is the
// listener's, and the steps test takes a second report from 10 m to see what distance changes.
constexpr float kDistance = 4.0f;

// A missing sound is recorded as a failure without ending the test, so callers skip a null row and
// still check the remaining sounds.
const app::MixRow* OneShotOrSource(const app::MixReport& report, const std::string& sound) {
    const app::MixRow* row = report.Find(sound);
    EXPECT_NE(row, nullptr) << sound << " is not played in the sandbox";
    return row;
}
}  // namespace

TEST(SandboxMix, TheSuspenseTrackIsAsPresentAsTheCalmOneAndTheChaseLayerAddsToIt) {
    SandboxHouse house;
    ASSERT_TRUE(house.loaded);
    const app::MixReport report = app::MeasureMix(house.GetScene(), kDistance);
    EXPECT_GE(report.suspenseDb, report.calmDb);
    // Stops here without a layer, since the chase level below would then mean nothing.
    ASSERT_TRUE(report.hasChaseLayer);
    EXPECT_GE(report.chaseDb, report.suspenseDb + 1.0f);
}

TEST(SandboxMix, EveryCrashRisesOverTheMusicFourMetresAway) {
    SandboxHouse house;
    ASSERT_TRUE(house.loaded);
    const app::MixReport report = app::MeasureMix(house.GetScene(), kDistance);
    for (const char* sound : {"sounds/flower_pot_break", "sounds/lamp_break", "sounds/tv_fall",
                              "sounds/chandelier_crash", "sounds/litter_scatter", "sounds/hamster_squeak"}) {
        const app::MixRow* row = OneShotOrSource(report, sound);
        if (!row) continue;
        EXPECT_EQ(row->role, app::SoundRole::Mischief) << sound;
        // 3 dB is about twice the power of the music.
        EXPECT_GE(row->overCalmDb, 3.0f) << sound << " (" << row->how << ")";
        EXPECT_GE(row->overChaseDb, 3.0f) << sound << " (" << row->how << ")";
        EXPECT_GT(row->duckDb, 0.0f) << sound << ": the music gives way under a crash";
    }
}

TEST(SandboxMix, HerStepsCarryOverTheMusicAsSheNearsAndHerAlarmOverTheChase) {
    SandboxHouse house;
    ASSERT_TRUE(house.loaded);
    const app::MixReport near = app::MeasureMix(house.GetScene(), kDistance);
    const app::MixReport far = app::MeasureMix(house.GetScene(), 10.0f);
    for (const char* sound : {"sounds/footstep_1", "sounds/footstep_2", "sounds/footstep_3"}) {
        const app::MixRow* row = OneShotOrSource(near, sound);
        if (!row) continue;
        EXPECT_GE(row->overCalmDb, 3.0f) << sound;
        EXPECT_GE(row->overChaseDb, 0.0f) << sound;
        // If level falls with one over distance, going from 4 m to 10 m costs about 8 dB, so the 6
        // dB asked for leaves some room.
        EXPECT_LT(far.Find(sound)->loudestDb, row->loudestDb - 6.0f) << sound << ": farther off is quieter";
    }
    const app::MixRow* sting = OneShotOrSource(near, "sounds/granny_spotted");
    // There is no loop to move on with here, so a missing row ends the test before it is read.
    ASSERT_NE(sting, nullptr);
    EXPECT_GE(sting->overChaseDb, 6.0f);
    EXPECT_EQ(far.Find("sounds/granny_spotted")->loudestDb, sting->loudestDb)
        << "the sting is heard anywhere";
}
