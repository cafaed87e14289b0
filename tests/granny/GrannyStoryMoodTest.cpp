// SPDX-License-Identifier: MIT
// The story granny's mood in the shipped story house: the tutorial she waits for, the speed of her
// animations, and the mood she passes to the tally every frame.
#include <gtest/gtest.h>

#include "engine/core/Prefs.h"
#include "engine/render/MeshRenderer.h"
#include "tests/support/StoryHouse.h"

namespace story_test {
namespace {

// On a fresh device she stands where the scene put her while the tutorial runs; a noise makes her angry in
// face and speed but moves nothing; once the tutorial is over (the cat acted on the pot and hid), the alert
// goes on where it stood, and an investigation already out of time ends in the frame after the key is
// written.
TEST(StoryGrannyTutorial, SheWaitsForTheTutorialAndHerAlertWaitsWithHer) {
    StoryHouse house({.tutorial = true});
    ASSERT_TRUE(house.loaded);
    game::GrannyStory& granny = house.Granny();
    const Vec3 start = house.GrannyNode().GetTransform().Position();
    house.Seconds(2.0f);
    EXPECT_EQ(house.Phase(), game::GrannyPhase::WaitingForTutorial);
    EXPECT_FALSE(house.InState("Walk"));
    EXPECT_LT(glm::distance(house.GrannyNode().GetTransform().Position(), start), 0.01f);

    house.Player().SetInBox(true);
    granny.walkToCallPointMaxTime = 3.0f;
    granny.CallGranny({2.5f, 0.0f, 2.0f});
    house.Seconds(4.0f);
    EXPECT_EQ(house.Phase(), game::GrannyPhase::FrozenAlert);
    EXPECT_EQ(house.GrannyAgent().speed, granny.chaseSpeed);
    EXPECT_EQ(granny.faceMesh->GetBlendShapeWeight(1), 100.0f) << "her angry face";
    EXPECT_LT(glm::distance(house.GrannyNode().GetTransform().Position(), start), 0.05f)
        << "no steps of her own";
    EXPECT_EQ(house.log.Count("MaxWalkingTimeLimit"), 0);

    house.Tutorial().flowerPot->activated = true;
    ASSERT_TRUE(house.FramesUntil([] { return engine::Prefs::HasKey(game::Tutorial::kCompleteKey); }, 0.5f))
        << "the cat was in the box already";
    EXPECT_EQ(house.log.Count("MaxWalkingTimeLimit"), 0);
    house.Step();
    EXPECT_EQ(house.log.Count("MaxWalkingTimeLimit"), 1) << "the investigation was out of time";
    EXPECT_EQ(house.Phase(), game::GrannyPhase::Routine);
    EXPECT_TRUE(house.FramesUntil([&] { return house.InState("Walk"); }, 1.0f)) << "off to her routine";
}

// Angry, her animations run three times as fast; calming down brings them back, but the kind debug call
// (N) sets her mood to Normal and nothing else, so they stay fast.
TEST(StoryGrannyMood, MakeGrannyKindLeavesHerAnimationsAtThreeTimesTheirSpeed) {
    StoryHouse house;
    ASSERT_TRUE(house.loaded);
    house.Step();
    game::GrannyStory& granny = house.Granny();
    granny.CallGranny({2.5f, 0.0f, 2.0f});
    EXPECT_EQ(house.GrannyAnimator().speed, game::GrannyStory::kAngrySpeed);
    house.Step();
    granny.MakeGrannyKind();
    EXPECT_EQ(granny.grannyMood, game::GrannyMood::Normal);
    house.Seconds(1.0f);
    EXPECT_EQ(house.GrannyAnimator().speed, game::GrannyStory::kAngrySpeed);
    granny.MakeGrannyNormal();
    EXPECT_EQ(house.GrannyAnimator().speed, 1.0f);

    // The N key does the same, and she stands.
    granny.CallGranny({2.5f, 0.0f, 2.0f});
    house.Step();
    testing_support::QueueKey("N", true);
    house.Step();
    testing_support::QueueKey("N", false);
    EXPECT_EQ(granny.grannyMood, game::GrannyMood::Normal);
    EXPECT_FALSE(granny.chasingCat);
    EXPECT_EQ(house.GrannyAnimator().speed, game::GrannyStory::kAngrySpeed);
}

// The tally's "GoodMood" follows her mood in every frame: whatever set it in between, her frame sets it
// again.
TEST(StoryGrannyMood, SheSetsGoodMoodOnTheTallyEveryFrame) {
    StoryHouse house;
    ASSERT_TRUE(house.loaded);
    house.Step();
    engine::Animator& mood = *house.Tally().grannyAnimator;
    for (int frame = 0; frame < 10; ++frame) {
        mood.SetBool("GoodMood", false);
        house.Step();
        ASSERT_TRUE(mood.GetBool("GoodMood")) << "calm, frame " << frame;
    }
    house.Granny().CallGranny({2.5f, 0.0f, 2.0f});
    house.Step();
    EXPECT_FALSE(mood.GetBool("GoodMood")) << "false in the frame she turns angry";
    for (int frame = 0; frame < 10; ++frame) {
        mood.SetBool("GoodMood", true);
        house.Step();
        ASSERT_FALSE(mood.GetBool("GoodMood")) << "angry, frame " << frame;
    }
    house.Granny().MakeGrannyNormal();
    house.Step();
    EXPECT_TRUE(mood.GetBool("GoodMood"));
}

// Kind (only as the scene's start mood): her kind face, nothing of the routine, and the tally keeps the last
// mood it was given.
TEST(StoryGrannyMood, AGrannyStartingKindKeepsAKindFaceAndLeavesTheTallyAlone) {
    StoryHouse house;
    ASSERT_TRUE(house.loaded);
    game::GrannyStory& granny = house.Granny();
    granny.grannyMood = game::GrannyMood::Kind;
    engine::Animator& mood = *house.Tally().grannyAnimator;
    mood.SetBool("GoodMood", false);
    const Vec3 start = house.GrannyNode().GetTransform().Position();
    house.Seconds(1.5f);
    EXPECT_EQ(house.Phase(), game::GrannyPhase::Kind);
    EXPECT_EQ(granny.faceMesh->GetBlendShapeWeight(0), 100.0f);
    EXPECT_FALSE(mood.GetBool("GoodMood"));
    EXPECT_LT(glm::distance(house.GrannyNode().GetTransform().Position(), start), 0.05f);
}

}  // namespace
}  // namespace story_test
