// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "game/objects/Radio.h"
#include "tests/objects/ObjectsTestScene.h"
#include "tests/support/SceneFixture.h"

using game::Radio;
using testing_support::SceneFixture;

namespace {
// The radio with its two looping tracks: the calm one playing at full volume, the suspense one silent.
struct House {
    SceneFixture scene{[](engine::Scene& s) {
        engine::Node& radio = s.CreateNode("Radio");
        engine::Node& calm = s.CreateNode("Calm", &radio);
        auto& casual = calm.AddComponent<engine::AudioSource>();
        casual.clip = objects_test::LongClip();
        casual.loop = true;
        engine::Node& chase = s.CreateNode("Chase", &radio);
        auto& suspense = chase.AddComponent<engine::AudioSource>();
        suspense.clip = objects_test::OtherLongClip();
        suspense.loop = true;
        suspense.volume = 0.0f;
        // Left silent and unstarted, so that the first chase is the track's first start and its
        // play count can be checked as exactly 1.
        suspense.playOnAwake = false;
        auto& r = radio.AddComponent<Radio>();
        r.casual = &casual;
        r.suspense = &suspense;
    }};
    // These are initialised after `scene`, in the order declared: the lookups and `Instance` need
    // the scene already built.
    engine::AudioSource& casual = *scene.Find<engine::AudioSource>("/Radio/Calm");
    engine::AudioSource& suspense = *scene.Find<engine::AudioSource>("/Radio/Chase");
    Radio& radio = *Radio::Instance;
};
}  // namespace

TEST(Radio, ChasingCrossFadesToTheSuspenseTrackInOneSecondAndBack) {
    House house;
    // Guards the other checks: `Instance` must be this scene's radio, not one left behind by an
    // earlier test.
    ASSERT_EQ(&house.radio, house.scene.Find<Radio>("/Radio"));
    house.scene.StepSeconds(1.0f);
    house.radio.ChasingCat(true);
    EXPECT_EQ(house.suspense.PlayCount(), 1);
    house.scene.StepSeconds(0.5f);
    // Halfway through a one-second fade both volumes cross at 0.5. A frame moves them by about
    // 0.017, so the tolerance is some three frames.
    EXPECT_NEAR(house.suspense.volume, 0.5f, 0.05f);
    EXPECT_NEAR(house.casual.volume, 0.5f, 0.05f);
    house.scene.StepSeconds(0.55f);
    EXPECT_FLOAT_EQ(house.suspense.volume, 1.0f);
    EXPECT_FLOAT_EQ(house.casual.volume, 0.0f);
    EXPECT_TRUE(house.casual.IsPlaying());  // faded out, still playing

    // The calm track has been started before, so its count is compared with this reading and not
    // with a fixed number.
    const int calmStarts = house.casual.PlayCount();
    house.radio.ChasingCat(false);
    EXPECT_EQ(house.casual.PlayCount(), calmStarts + 1);  // the calm track starts over
    house.scene.StepSeconds(1.05f);
    EXPECT_FLOAT_EQ(house.suspense.volume, 0.0f);
    EXPECT_FLOAT_EQ(house.casual.volume, 1.0f);
    EXPECT_TRUE(house.suspense.IsPlaying());
}

TEST(Radio, ASecondChaseRestartsTheSuspenseTrack) {
    House house;
    house.scene.Step(1);
    house.radio.ChasingCat(true);
    house.scene.StepSeconds(2.0f);
    EXPECT_GT(house.suspense.Time(), 1.5f);
    // No ChasingCat(false) comes between: a repeated call while the chase is already on must still
    // start the track again from the beginning.
    house.radio.ChasingCat(true);
    house.scene.Step(1);
    EXPECT_EQ(house.suspense.PlayCount(), 2);
    EXPECT_LT(house.suspense.Time(), 0.1f);
}

TEST(Radio, TheQuickFadeBringsBackTheCalmTrackWithoutRestartingEither) {
    House house;
    house.scene.Step(1);
    house.radio.ChasingCat(true);
    house.scene.StepSeconds(0.5f);  // halfway through the chase's fade
    const int chaseStarts = house.suspense.PlayCount();
    const int calmStarts = house.casual.PlayCount();
    const float calmAt = house.casual.Time();
    house.radio.LowDownRadio();
    house.scene.StepSeconds(0.15f);
    // From about 0.5 the calm track must be rising; had the chase's fade kept its hold, it would
    // be near 0.35 by now.
    EXPECT_GT(house.casual.volume, 0.6f);
    house.scene.StepSeconds(0.2f);
    // Full volume after 0.35 s tells the quick fade from the ordinary one, which would have
    // brought the calm track only from 0.5 to about 0.85.
    EXPECT_FLOAT_EQ(house.casual.volume, 1.0f);
    EXPECT_FLOAT_EQ(house.suspense.volume, 0.0f);
    // The chase's own fade does not pull it back later.
    house.scene.StepSeconds(1.0f);
    EXPECT_FLOAT_EQ(house.casual.volume, 1.0f);
    EXPECT_FLOAT_EQ(house.suspense.volume, 0.0f);
    EXPECT_EQ(house.suspense.PlayCount(), chaseStarts);
    EXPECT_EQ(house.casual.PlayCount(), calmStarts);
    // The play counts show no new start, and the position confirms it: 1.35 s have run since
    // `calmAt`, which is about 0.5, so a track restarted by the quick fade would stand near 1.35,
    // short of the 1.5 asked for.
    EXPECT_GT(house.casual.Time(), calmAt + 1.0f);
    EXPECT_TRUE(house.suspense.IsPlaying());
}

TEST(Radio, TurningItOffStopsBothTracks) {
    House house;
    house.scene.Step(1);
    house.radio.ChasingCat(true);
    house.scene.StepSeconds(0.5f);
    // Turned off in the middle of the fade, when both tracks are playing; the frame that follows
    // gives a fade still running the chance to show itself.
    house.radio.TurnOffRadio();
    house.scene.Step(1);
    EXPECT_FALSE(house.suspense.IsPlaying());
    EXPECT_FALSE(house.casual.IsPlaying());
}
