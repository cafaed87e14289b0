// SPDX-License-Identifier: MIT
// The rival black cat in the shipped story house, headless, with real navigation, physics and animation: its
// circuit and idles, the tutorial's wait, its hiss at the player cat, its suspense near mischief and its
// eyes. Unless a test moves it, the player cat sits in the living room, far from the bedroom where the rival
// starts on its way to its first waypoint.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/render/Camera.h"
#include "tests/support/StoryHouse.h"

namespace story_test {
namespace {

using State = game::CatOpponent::CatState;

const Vec3 kRivalStart{-2.9f, 0.0f, -1.9f};  // the bedroom, where the house puts it
const Vec3 kFar{3.5f, 0.05f, 1.0f};          // the living room: more than 5 from anywhere the rival is put
const Vec3 kNear{-2.0f, 0.05f, -1.0f};       // the bedroom, within 1.5 of the rival's start
const Vec3 kBedroom{-3.5f, 0.05f, -1.2f};    // far from the living room's middle

// The position of the rival's waypoint `index`, in the order of its circuit.
Vec3 Waypoint(StoryHouse& house, int index) {
    return house.Rival().waypoints.at(static_cast<std::size_t>(index))->GetTransform().Position();
}
float Flat(Vec3 a, Vec3 b) {
    return glm::distance(Vec3{a.x, 0.0f, a.z}, Vec3{b.x, 0.0f, b.z});
}
Vec3 RivalAt(StoryHouse& house) {
    return house.RivalNode().GetTransform().Position();
}

// The story house with the rival on its circuit at `at` and the player cat far off.
struct Walking {
    explicit Walking(Vec3 at = kRivalStart, bool circuit = true)
        : house({.rival = true, .rivalAt = at, .circuit = circuit}) {
        if (!house.loaded) return;
        house.PlaceCat(kFar);
    }
    StoryHouse house;
};

// Steps until the rival leaves `state`; the seconds that took, or -1 after `limit` seconds.
float SecondsIn(StoryHouse& house, State state, float limit) {
    int frames = 0;
    const bool left = house.FramesUntil(
        [&] {
            ++frames;
            return house.Rival().currentState != state;
        },
        limit);
    return left ? static_cast<float>(frames) * StoryHouse::kStep : -1.0f;
}

TEST(CatOpponent, WalksItsCircuitAndIdlesAtEachWaypoint) {
    Walking w;
    StoryHouse& house = w.house;
    ASSERT_TRUE(house.loaded);
    EXPECT_EQ(house.Rival().currentState, State::Walking);
    EXPECT_EQ(house.Rival().currentWaypointIndex, 1) << "heading for its first waypoint";
    EXPECT_LT(Flat(house.RivalAgent().Destination(), Waypoint(house, 0)), 0.05f);
    ASSERT_TRUE(house.FramesUntil([&] { return house.Rival().currentState == State::Idling; }, 10.0f));
    EXPECT_LT(Flat(RivalAt(house), Waypoint(house, 0)), 0.4f);
    house.Seconds(0.5f);
    const char* idles[] = {"IdleSit", "IdleGroom", "IdleLook"};
    const auto& info = house.RivalAnimator().GetCurrentStateInfo(0);
    EXPECT_TRUE(info.IsName(idles[0]) || info.IsName(idles[1]) || info.IsName(idles[2])) << info.name;
    // It idles for idleTime, then walks on to the next waypoint.
    const float idled = SecondsIn(house, State::Idling, 4.0f) + 0.5f;
    EXPECT_NEAR(idled, house.Rival().idleTime, 2.0f * StoryHouse::kStep);
    EXPECT_EQ(house.Rival().currentWaypointIndex, 2);
    EXPECT_LT(Flat(house.RivalAgent().Destination(), Waypoint(house, 1)), 0.05f);
    house.Seconds(0.5f);
    EXPECT_TRUE(house.RivalAnimator().GetCurrentStateInfo(0).IsName("Walk"));
}

// Until the tutorial is done the rival idles where it stands; then it walks to its first waypoint.
TEST(CatOpponent, WaitsForTheTutorialWhereItStands) {
    StoryHouse house({.rival = true, .rivalAt = kRivalStart, .circuit = true, .tutorial = true});
    ASSERT_TRUE(house.loaded);
    house.PlaceCat(kFar);
    const Vec3 start = RivalAt(house);
    house.Seconds(6.0f);
    EXPECT_EQ(house.Rival().currentState, State::Idling);
    EXPECT_LT(Flat(RivalAt(house), start), 0.02f);
    EXPECT_EQ(house.Rival().currentWaypointIndex, 0);
    house.Tutorial().flowerPot->activated = true;
    house.Player().SetInBox(true);
    ASSERT_TRUE(house.FramesUntil([&] { return house.Tutorial().tutorialComplete; }, 0.5f));
    house.Step();
    EXPECT_EQ(house.Rival().currentState, State::Walking);
    EXPECT_LT(Flat(house.RivalAgent().Destination(), Waypoint(house, 0)), 0.05f);
    house.Seconds(2.5f);
    EXPECT_LT(Flat(RivalAt(house), Waypoint(house, 0)), 0.4f) << "it got there";
}

// It hisses for as long as the player cat stays within hissDistance, facing it, and at least hissCooldown;
// the walk it broke off goes on to the waypoint after the one it was making for.
TEST(CatOpponent, HissesWhileThePlayerCatStaysNearAndAtLeastItsCooldown) {
    struct Case {
        float leaveAfter;   // seconds the player cat stays near
        float resumeAfter;  // seconds of hissing
    };
    for (const Case c : {Case{0.2f, 2.0f}, Case{3.5f, 3.5f}, Case{8.0f, 8.0f}}) {
        SCOPED_TRACE(c.leaveAfter);
        Walking w;
        StoryHouse& house = w.house;
        ASSERT_TRUE(house.loaded);
        ASSERT_EQ(house.Rival().currentWaypointIndex, 1);
        engine::AudioSource& hiss = *house.RivalNode().GetComponent<engine::AudioSource>();
        house.PlaceCat(kNear);
        ASSERT_EQ(house.Rival().currentState, State::Hissing);
        EXPECT_TRUE(house.RivalAgent().IsStopped());
        EXPECT_TRUE(hiss.IsPlaying());
        const Vec3 stood = RivalAt(house);
        house.Seconds(c.leaveAfter - StoryHouse::kStep);
        EXPECT_EQ(house.Rival().currentState, State::Hissing);
        EXPECT_LT(Flat(RivalAt(house), stood), 0.02f) << "it holds still";
        if (c.leaveAfter > 1.5f) {
            const Vec3 toCat = house.Cat().GetTransform().Position() - RivalAt(house);
            EXPECT_LT(engine::AngleBetween(house.RivalNode().GetTransform().Forward(), toCat), 2.0f)
                << "it turned to face the cat";
        }
        house.PlaceCat(kFar);
        const float hissed = c.leaveAfter + SecondsIn(house, State::Hissing, 3.0f);
        EXPECT_NEAR(hissed, c.resumeAfter, 2.5f * StoryHouse::kStep);
        EXPECT_EQ(house.Rival().currentState, State::Walking);
        EXPECT_FALSE(house.RivalAgent().IsStopped());
        EXPECT_FALSE(hiss.IsPlaying());
        EXPECT_EQ(house.Rival().currentWaypointIndex, 2);
        EXPECT_LT(Flat(house.RivalAgent().Destination(), Waypoint(house, 1)), 0.05f)
            << "its first waypoint skipped";
    }
}

// A hiss at an idling rival (it had arrived) ends in a new idle where it stands.
TEST(CatOpponent, AHissAtAnIdleEndsInAnotherIdle) {
    Walking w(Vec3{-1.8f, 0.0f, -1.1f});
    StoryHouse& house = w.house;
    ASSERT_TRUE(house.loaded);
    ASSERT_TRUE(house.FramesUntil([&] { return house.Rival().currentState == State::Idling; }, 3.0f));
    house.PlaceCat({-0.9f, 0.05f, -1.6f});
    ASSERT_EQ(house.Rival().currentState, State::Hissing);
    house.PlaceCat(kFar);
    EXPECT_GT(SecondsIn(house, State::Hissing, 3.0f), 0.0f);
    EXPECT_EQ(house.Rival().currentState, State::Idling);
    EXPECT_EQ(house.Rival().currentWaypointIndex, 1);
    EXPECT_FALSE(house.RivalAgent().IsStopped());
}

// Mischief closer than 10 freezes it in suspense; from 10 on it is not its business. A walking rival goes on
// to where it was going meanwhile, and picks no new waypoint there.
TEST(CatOpponent, MischiefCloserThanTenPutsItInSuspense) {
    struct Case {
        float away;
        bool suspends;
    };
    for (const Case c : {Case{9.9f, true}, Case{10.0f, false}, Case{0.0f, true}}) {
        SCOPED_TRACE(c.away);
        Walking w;
        StoryHouse& house = w.house;
        ASSERT_TRUE(house.loaded);
        house.Granny().MakeGrannyAngry();
        const Vec3 at = RivalAt(house);
        house.Rival().Suspend(at + Vec3{0.0f, 0.0f, -c.away});
        EXPECT_EQ(house.Rival().currentState, c.suspends ? State::Suspending : State::Walking);
        EXPECT_EQ(house.Rival().suspenseParticle->IsPlaying(), c.suspends);
        house.Seconds(1.0f);
        EXPECT_GT(Flat(RivalAt(house), at), 0.4f) << "it walks on";
        EXPECT_EQ(house.RivalAnimator().GetCurrentStateInfo(0).IsName("Suspend"), c.suspends);
        if (!c.suspends) continue;
        house.Seconds(6.0f);
        EXPECT_EQ(house.Rival().currentState, State::Suspending);
        EXPECT_LT(Flat(RivalAt(house), Waypoint(house, 0)), 0.4f) << "it reached its waypoint";
        EXPECT_EQ(house.Rival().currentWaypointIndex, 1) << "and stays there";
        EXPECT_GT(house.Rival().suspenseParticle->ParticleCount(), 0) << "the mark still shows";
    }
}

// In suspense the player cat may come right up to it: no hiss.
TEST(CatOpponent, InSuspenseItDoesNotHiss) {
    Walking w;
    StoryHouse& house = w.house;
    ASSERT_TRUE(house.loaded);
    house.Granny().MakeGrannyAngry();
    house.Rival().Suspend(RivalAt(house));
    engine::AudioSource& hiss = *house.RivalNode().GetComponent<engine::AudioSource>();
    house.PlaceCat(RivalAt(house) + Vec3{0.8f, 0.05f, 0.0f});
    house.Seconds(3.0f);
    EXPECT_EQ(house.Rival().currentState, State::Suspending);
    EXPECT_EQ(hiss.PlayCount(), 0);
}

// The granny calming down ends the suspense and the rival skips a waypoint; the end of a cut scene ends it
// with a single step on.
TEST(CatOpponent, TheGrannyCalmingDownSkipsAWaypointAndACutScenesEndDoesNot) {
    struct Case {
        const char* what;
        bool grannyCalms;  // else the cut-scene director's stop, while she is still angry
        int index;         // currentWaypointIndex after it
        int headingFor;    // the waypoint it heads for
    };
    for (const Case c : {Case{"the granny calms down", true, 3, 2}, Case{"a cut scene ends", false, 2, 1}}) {
        SCOPED_TRACE(c.what);
        Walking w;
        StoryHouse& house = w.house;
        ASSERT_TRUE(house.loaded);
        house.Granny().MakeGrannyAngry();
        house.Rival().Suspend(RivalAt(house));
        house.Seconds(0.5f);
        ASSERT_EQ(house.Rival().currentWaypointIndex, 1);
        if (c.grannyCalms) {
            house.Granny().MakeGrannyNormal();
        } else {
            house.Rival().SuspendStop();
        }
        house.Step();
        EXPECT_EQ(house.Rival().currentState, State::Walking);
        EXPECT_FALSE(house.Rival().suspenseParticle->IsPlaying());
        house.Seconds(0.5f);
        EXPECT_EQ(house.Rival().currentWaypointIndex, c.index);
        EXPECT_LT(Flat(house.RivalAgent().Destination(), Waypoint(house, c.headingFor)), 0.05f);
        EXPECT_TRUE(house.RivalAnimator().GetCurrentStateInfo(0).IsName("Walk"));
    }
}

// A suspense that froze a hiss found the agent stopped. When it ends the rival walks on, whether the granny
// calmed down or a cut scene ended, and the player cat need not come near again (a long soak found it
// treading in place for minutes).
TEST(CatOpponent, ASuspenseDuringAHissEndsWithTheRivalWalkingOn) {
    for (const bool grannyCalms : {true, false}) {
        SCOPED_TRACE(grannyCalms ? "the granny calms down" : "a cut scene ends");
        Walking w;
        StoryHouse& house = w.house;
        ASSERT_TRUE(house.loaded);
        house.PlaceCat(kNear);
        ASSERT_EQ(house.Rival().currentState, State::Hissing);
        house.Granny().MakeGrannyAngry();
        house.Rival().Suspend(RivalAt(house));
        house.PlaceCat(kFar);
        house.Seconds(1.0f);
        if (grannyCalms) {
            house.Granny().MakeGrannyNormal();
        } else {
            house.Rival().SuspendStop();
        }
        house.Step();
        const Vec3 stood = RivalAt(house);
        house.Seconds(2.0f);
        EXPECT_EQ(house.Rival().currentState, State::Walking);
        EXPECT_FALSE(house.RivalAgent().IsStopped());
        EXPECT_GT(Flat(RivalAt(house), stood), 0.4f) << "it treads in place";
    }
}

// Without waypoints it stays where it is and, once idling, keeps idling; it still hisses.
TEST(CatOpponent, WithoutWaypointsItIdlesWhereItStands) {
    Walking w(kRivalStart, false);
    StoryHouse& house = w.house;
    ASSERT_TRUE(house.loaded);
    ASSERT_TRUE(house.Rival().waypoints.empty());
    const Vec3 start = RivalAt(house);
    house.Seconds(6.0f);
    EXPECT_EQ(house.Rival().currentState, State::Idling);
    EXPECT_GT(house.Rival().idleTimer, house.Rival().idleTime);
    EXPECT_LT(Flat(RivalAt(house), start), 0.02f);
    house.PlaceCat(kNear);
    EXPECT_EQ(house.Rival().currentState, State::Hissing);
    house.PlaceCat(kFar);
    EXPECT_GT(SecondsIn(house, State::Hissing, 3.0f), 0.0f);
    EXPECT_EQ(house.Rival().currentState, State::Idling);
    EXPECT_LT(Flat(RivalAt(house), start), 0.02f);
}

// An empty idle list is a content slip, said once: the rival idles in the pose it stands in, for idleTime,
// and walks on.
TEST(CatOpponent, WithNoIdleAnimationsItIdlesWithoutOneAndWalksOn) {
    StoryHouse house({.rival = true, .rivalAt = Vec3{-1.8f, 0.0f, -1.1f}, .circuit = true});
    ASSERT_TRUE(house.loaded);
    house.Rival().idleAnimations.clear();
    house.PlaceCat(kFar);
    EXPECT_EQ(house.log.Count("CatOpponent.idleAnimations"), 1);
    ASSERT_TRUE(house.FramesUntil([&] { return house.Rival().currentState == State::Idling; }, 3.0f));
    const float idled = SecondsIn(house, State::Idling, 4.0f);
    EXPECT_NEAR(idled, house.Rival().idleTime, 2.0f * StoryHouse::kStep);
    EXPECT_EQ(house.Rival().currentState, State::Walking);
    EXPECT_EQ(house.Rival().currentWaypointIndex, 2);
    house.Seconds(8.0f);
    EXPECT_EQ(house.log.Count("CatOpponent.idleAnimations"), 1) << "said once";
}

// The eyes follow the camera while the player cat is in front of the head and out of its box; with the fixed
// physics step of 0.02 s they reach their goal in one frame. Otherwise they go back to rest.
TEST(CatOpponent, ItsEyesFollowThePlayerInFrontAndRestWhenItHidesOrIsBehind) {
    struct Case {
        const char* what;
        float side;  // degrees off the head's facing the player cat stands, 3.2 away
        bool inBox;
        bool looks;
    };
    for (const Case c : {Case{"in front", -25.0f, false, true}, Case{"hiding in front", -25.0f, true, false},
                         Case{"beside it", -70.0f, false, false}}) {
        SCOPED_TRACE(c.what);
        // It sits facing east in the living room, the player cat in front of it towards the window.
        StoryHouse house({.rival = true, .rivalAt = Vec3{1.0f, 0.0f, 0.3f}});
        ASSERT_TRUE(house.loaded);
        house.RivalNode().GetTransform().SetRotation(engine::EulerDegrees(0.0f, 90.0f, 0.0f));
        house.Rival().idleAnimations = {"IdleSit"};  // a sitting cat keeps its head up
        house.PlaceCat(kBedroom);
        house.Seconds(1.5f);
        game::CatOpponent& rival = house.Rival();
        const engine::Transform& head = rival.head->GetTransform();
        Vec3 facing = head.Up();
        facing.y = 0.0f;
        const Vec3 toCat = engine::AngleAxis(c.side, engine::kUp) * glm::normalize(facing);
        house.Player().SetInBox(true);
        house.PlaceCat(head.Position() * Vec3{1.0f, 0.0f, 1.0f} + 3.2f * toCat + Vec3{0.0f, 0.05f, 0.0f});
        house.Seconds(1.0f);
        ASSERT_EQ(rival.currentState, State::Idling);
        for (engine::Node* eye : {&*rival.leftEye, &*rival.rightEye}) {
            const engine::Quat rest = eye == &*rival.leftEye ? rival.leftEyeRot : rival.rightEyeRot;
            EXPECT_LT(engine::AngleBetween(eye->GetTransform().LocalRotation(), rest), 0.1f) << "at rest";
        }
        house.Player().SetInBox(c.inBox);
        house.Step();
        EXPECT_EQ(rival.LooksAtPlayer(), c.looks);
        const Vec3 camera = engine::Camera::Main()->GetTransform().Position();
        for (engine::Node* eye : {&*rival.leftEye, &*rival.rightEye}) {
            const engine::Transform& t = eye->GetTransform();
            const float off = engine::AngleBetween(t.Up(), camera - t.Position());
            if (c.looks) {
                EXPECT_LT(off, 1.0f) << "on the camera in one frame";
            } else {
                EXPECT_GT(off, 10.0f) << "still at rest";
            }
        }
        if (!c.looks) continue;
        // Into the box: back to rest.
        house.Player().SetInBox(true);
        house.Seconds(2.0f);
        for (engine::Node* eye : {&*rival.leftEye, &*rival.rightEye}) {
            const engine::Quat rest = eye == &*rival.leftEye ? rival.leftEyeRot : rival.rightEyeRot;
            EXPECT_LT(engine::AngleBetween(eye->GetTransform().LocalRotation(), rest), 0.5f)
                << "back at rest";
        }
    }
}

}  // namespace
}  // namespace story_test
