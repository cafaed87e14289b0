// SPDX-License-Identifier: MIT
// The story granny's chase and catch in the shipped story house: how near she must come, the carry, walls,
// her two time limits and the calls that arrive while an alert runs.
#include <gtest/gtest.h>

#include "engine/physics/CharacterMover.h"
#include "engine/ui/UiImage.h"
#include "tests/support/StoryHouse.h"

namespace story_test {
namespace {

const Vec3 kGrannyAt{2.5f, 0.0f, 0.0f};

bool DarkImageShown(StoryHouse& house) {
    return house.Find("/FadeCanvas/DarkImage")->IsActiveSelf();
}

struct ReachCase {
    float distance;  // the cat north of her, in the open
    bool caughtAtOnce;
};

class StoryGrannyReach : public ::testing::TestWithParam<ReachCase> {};

// She catches the cat in the first frame she is nearer than 1.6; from 1.6 to 3.2 she keeps after it.
TEST_P(StoryGrannyReach, SheCatchesOnlyUnderOnePointSixAndChasesOnBeyond) {
    const ReachCase c = GetParam();
    StoryHouse house;
    ASSERT_TRUE(house.loaded);
    house.PlaceCat(kGrannyAt + Vec3{0.0f, 0.0f, c.distance});
    house.PlaceGranny(kGrannyAt, 0.0f);
    house.Granny().HitByCat();
    house.Step();
    EXPECT_EQ(house.Phase(), c.caughtAtOnce ? game::GrannyPhase::Caught : game::GrannyPhase::Chasing);
    EXPECT_EQ(house.Tally().badCountGingerCat, c.caughtAtOnce ? 1 : 0);
    EXPECT_FALSE(house.Granny().chased && !house.Granny().aimed) << "the reach and the catch are one step";
    if (c.caughtAtOnce) return;
    // Standing still, the cat is caught once she has come within 1.6.
    ASSERT_TRUE(house.FramesUntil([&] { return house.Phase() == game::GrannyPhase::Caught; }, 4.0f));
    EXPECT_LT(house.GrannyDistanceTo(house.Cat()), game::GrannyStory::kCatchReach);
    EXPECT_GT(house.GrannyDistanceTo(house.Cat()), 1.3f) << "caught the first frame she was near enough";
}

INSTANTIATE_TEST_SUITE_P(Distances, StoryGrannyReach,
                         ::testing::Values(ReachCase{1.2f, true}, ReachCase{1.55f, true},
                                           ReachCase{1.65f, false}, ReachCase{2.5f, false},
                                           ReachCase{3.1f, false}, ReachCase{3.6f, false}));

// A cat pressing against her head bumps her in every frame of the contact: each bump starts the chase again,
// and still she catches the cat in her own step once it is within 1.6.
TEST(StoryGrannyCatch, BumpsInEveryFrameDoNotKeepHerFromTheCatch) {
    StoryHouse house;
    ASSERT_TRUE(house.loaded);
    house.PlaceCat(kGrannyAt + Vec3{0.0f, 0.0f, 2.5f});
    house.PlaceGranny(kGrannyAt, 0.0f);
    bool caught = false;
    for (int frame = 0; frame < 240 && !caught; ++frame) {
        house.Granny().HitByCat();
        house.Step();
        caught = house.Phase() == game::GrannyPhase::Caught;
    }
    ASSERT_TRUE(caught);
    EXPECT_LT(house.GrannyDistanceTo(house.Cat()), game::GrannyStory::kCatchReach);
    EXPECT_EQ(house.Tally().badCountGingerCat, 1);
    EXPECT_FALSE(house.Cat().GetComponent<engine::CharacterMover>()->IsEnabled())
        << "the carried cat's body moves no more, so it bumps her no more";
}

// The caught cat is lifted to where she holds it over half a second, its mark already on the tally; the
// director is called when it arrives, and not before.
TEST(StoryGrannyCatch, SheCarriesTheCatToHerArmsAndTheCutSceneStartsWhenItArrives) {
    StoryHouse house;
    ASSERT_TRUE(house.loaded);
    house.PlaceCat(kGrannyAt + Vec3{0.0f, 0.0f, 1.3f});
    house.PlaceGranny(kGrannyAt, 0.0f);
    house.Granny().HitByCat();
    house.Step();
    ASSERT_EQ(house.Phase(), game::GrannyPhase::Caught);
    EXPECT_EQ(house.Tally().badCountGingerCat, 1) << "the mark comes at the catch";
    EXPECT_FALSE(house.Cat().GetComponent<engine::CharacterMover>()->IsEnabled());
    EXPECT_FALSE(house.GrannyAgent().IsEnabled());
    const engine::Transform& hold = house.Find("/Cast/Granny/CatchedPos")->GetTransform();
    const double start = engine::Time::Now();
    const float away = glm::distance(house.Cat().GetTransform().Position(), hold.Position());
    while (engine::Time::Now() - start < game::GrannyStory::kCarryTime - 0.05f) {
        house.Step();
        EXPECT_FALSE(DarkImageShown(house)) << "no cut scene during the carry";
        if (engine::Time::Now() - start < game::GrannyStory::kCarryTime / 2.0f) {
            EXPECT_GT(glm::distance(house.Cat().GetTransform().Position(), hold.Position()), away * 0.2f)
                << "lifted over the half second, not snapped";
        }
    }
    ASSERT_TRUE(house.FramesUntil([&] { return DarkImageShown(house); }, 0.2f));
    EXPECT_LT(glm::distance(house.Cat().GetTransform().Position(), hold.Position()), 1e-3f);
    EXPECT_LT(engine::AngleBetween(house.Cat().GetTransform().Forward(), hold.Forward()), 0.5f);
    EXPECT_TRUE(house.InState("CatchCat") || house.GrannyAnimator().GetNextStateInfo(0).IsName("CatchCat"));
    EXPECT_EQ(house.Phase(), game::GrannyPhase::Caught) << "she holds the cat while the screen darkens";
}

// A cat on the other side of a wall is neither stopped at nor caught, however near in a straight line: she
// walks round through the door and catches it there.
TEST(StoryGrannyCatch, ACatBehindAWallIsNotCaughtThroughIt) {
    StoryHouse house;
    ASSERT_TRUE(house.loaded);
    // The wall between the kitchen and the living room runs along x = 0; its door is at z 1.4 to 2.5.
    house.PlaceCat({0.4f, 0.0f, 0.6f});
    house.PlaceGranny({-0.6f, 0.0f, 0.6f}, 90.0f);
    ASSERT_LT(house.GrannyDistanceTo(house.Cat()), game::GrannyStory::kStopReach);
    house.Granny().HitByCat();
    const Vec3 catAt = house.Cat().GetTransform().Position();
    for (int frame = 0; frame < 30; ++frame) {
        house.Step();
        ASSERT_NE(house.Phase(), game::GrannyPhase::Caught) << "frame " << frame;
        EXPECT_FALSE(house.GrannyAgent().IsStopped()) << "she does not stop at a wall";
    }
    EXPECT_EQ(house.Tally().badCountGingerCat, 0);
    EXPECT_LT(glm::distance(house.Cat().GetTransform().Position(), catAt), 0.01f) << "nothing carried it";
    ASSERT_TRUE(house.FramesUntil([&] { return house.Phase() == game::GrannyPhase::Caught; }, 6.0f))
        << "she comes round through the door";
    EXPECT_GT(house.GrannyNode().GetTransform().Position().x, 0.0f) << "caught on the cat's side of the wall";
}

// The chase ends when chaseMaxTime has passed since she last saw the cat: the line in the log, the fist
// threat, and three seconds later she is calm again.
TEST(StoryGrannyLimits, AChaseThatRunsOutEndsInTheFistThreatAndCalmsThreeSecondsLater) {
    StoryHouse house;
    ASSERT_TRUE(house.loaded);
    house.Step();
    game::GrannyStory& granny = house.Granny();
    // A bump on her head long after the last sighting: the chase's time is already up.
    house.Seconds(granny.chaseMaxTime + 0.5f);
    granny.HitByCat();
    house.Step();
    EXPECT_EQ(house.log.Count("MaxChasingTimeLimit"), 1);
    EXPECT_EQ(house.Phase(), game::GrannyPhase::FistThreat);
    EXPECT_FALSE(house.GrannyAgent().IsEnabled());
    const double timeOut = engine::Time::Now();
    EXPECT_TRUE(house.FramesUntil([&] { return house.InState("FistThreat"); }, 0.5f));
    EXPECT_FALSE(house.FramesUntil([&] { return house.Phase() != game::GrannyPhase::FistThreat; },
                                   game::GrannyStory::kCalmDelay - 0.6f));
    ASSERT_TRUE(house.FramesUntil([&] { return house.Phase() == game::GrannyPhase::Routine; }, 0.7f));
    EXPECT_NEAR(engine::Time::Now() - timeOut, game::GrannyStory::kCalmDelay, 0.05f);
    EXPECT_EQ(house.log.Count("MaxChasingTimeLimit"), 1) << "written once";
}

// An investigation that does not reach its noise in walkToCallPointMaxTime ends: the line in the log and
// back to her routine.
TEST(StoryGrannyLimits, AnInvestigationThatRunsOutEndsWithItsLineAndTheRoutine) {
    StoryHouse house;
    ASSERT_TRUE(house.loaded);
    house.Player().SetInBox(true);
    house.Step();
    game::GrannyStory& granny = house.Granny();
    granny.walkToCallPointMaxTime = 2.0f;
    granny.CallGranny({-4.5f, 0.0f, -3.5f});  // the bedroom's far corner: more than two seconds away
    EXPECT_FALSE(house.FramesUntil([&] { return house.Phase() != game::GrannyPhase::Investigating; }, 1.95f));
    EXPECT_EQ(house.log.Count("MaxWalkingTimeLimit"), 0);
    ASSERT_TRUE(house.FramesUntil([&] { return house.Phase() == game::GrannyPhase::Routine; }, 0.1f));
    EXPECT_EQ(house.log.Count("MaxWalkingTimeLimit"), 1);
    EXPECT_EQ(granny.grannyMood, game::GrannyMood::Normal);
}

// A noise during a chase moves her noise and restarts the investigation clock; she keeps after the cat.
TEST(StoryGrannyCalls, ANoiseDuringAChaseOnlyMovesTheNoise) {
    StoryHouse house;
    ASSERT_TRUE(house.loaded);
    house.PlaceCat({2.5f, 0.0f, 3.0f});
    house.PlaceGranny({2.5f, 0.0f, -2.0f}, 0.0f);
    game::GrannyStory& granny = house.Granny();
    granny.HitByCat();
    house.Seconds(0.5f);
    ASSERT_EQ(house.Phase(), game::GrannyPhase::Chasing);
    const float chaseClock = granny.chaseStartTime;
    const Vec3 noise{-3.0f, 0.0f, 2.0f};
    granny.CallGranny(noise);
    EXPECT_EQ(granny.callPoint, noise);
    EXPECT_EQ(granny.walkToCallPointStartTime, engine::Time::Now());
    EXPECT_EQ(granny.chaseStartTime, chaseClock);
    house.Seconds(0.3f);
    EXPECT_EQ(house.Phase(), game::GrannyPhase::Chasing);
    EXPECT_EQ(granny.cat.Get(), &house.Cat());
    EXPECT_LT(glm::distance(house.GrannyAgent().Destination(), house.Cat().GetTransform().Position()), 0.3f)
        << "still heading for the cat, not the noise";
}

// The delayed calm-down of a chase that ran out is cancelled by nothing: a noise during the fist threat is a
// chase already out of time, and a new alert in those three seconds ends when the first calm-down comes.
TEST(StoryGrannyCalls, TheCalmDownAfterAChaseThatRanOutComesOnTimeWhateverHappensMeanwhile) {
    struct Case {
        const char* what;
        bool hideCat;  // a hidden cat: the noise is a fresh investigation
    };
    for (const Case c : {Case{"a noise during the fist threat", false}, Case{"a new investigation", true}}) {
        SCOPED_TRACE(c.what);
        StoryHouse house;
        ASSERT_TRUE(house.loaded);
        house.Step();
        game::GrannyStory& granny = house.Granny();
        house.Seconds(granny.chaseMaxTime + 0.5f);
        granny.HitByCat();
        house.Step();
        ASSERT_EQ(house.Phase(), game::GrannyPhase::FistThreat);
        const double timeOut = engine::Time::Now();
        house.Seconds(1.0f);
        if (c.hideCat) {
            // Calmed by hand and called again: she sets off to look, unaware of the pending calm-down.
            granny.MakeGrannyNormal();
            house.Player().SetInBox(true);
            granny.CallGranny({-4.0f, 0.0f, 3.0f});
            house.Step();
            ASSERT_EQ(house.Phase(), game::GrannyPhase::Investigating);
        } else {
            granny.CallGranny({-4.0f, 0.0f, 3.0f});
            house.Seconds(0.6f);
            EXPECT_EQ(house.log.Count("MaxChasingTimeLimit"), 2) << "the chase is out of time at once";
            EXPECT_EQ(house.Phase(), game::GrannyPhase::FistThreat);
        }
        ASSERT_TRUE(house.FramesUntil([&] { return house.Phase() == game::GrannyPhase::Routine; }, 3.0f));
        EXPECT_NEAR(engine::Time::Now() - timeOut, game::GrannyStory::kCalmDelay, 0.05f);
    }
}

}  // namespace
}  // namespace story_test
