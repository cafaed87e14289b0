// SPDX-License-Identifier: MIT
// The story granny's sight in the shipped story house: which of the two cats she goes for, the box, and the
// seven units around the noise she looks within. She stands in the middle of the living room facing north;
// the noise was just north of her.
#include <gtest/gtest.h>

#include <cctype>

#include "tests/support/StoryHouse.h"

namespace story_test {
namespace {

const Vec3 kGrannyAt{2.5f, 0.0f, 0.0f};
const Vec3 kNoise{2.5f, 0.0f, 1.5f};

struct ChoiceCase {
    const char* what;
    Vec3 player;
    bool playerInBox;
    Vec3 rival;
    bool rivalPresent;
    const char* chosen;  // "player", "rival" or nullptr: neither seen
};

class StoryGrannyChoice : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(StoryGrannyChoice, SheGoesForTheCatNearerHerNoise) {
    const ChoiceCase& c = GetParam();
    StoryHouse house({.rival = true, .rivalAt = c.rivalPresent ? c.rival : Vec3{2.3f, 0.0f, -3.0f}});
    ASSERT_TRUE(house.loaded);
    house.Step();
    house.Player().SetInBox(c.playerInBox);
    house.PlaceCat(c.player);
    if (!c.rivalPresent) house.RivalNode().SetActive(false);
    house.PlaceGranny(kGrannyAt, 0.0f);
    game::GrannyStory& granny = house.Granny();
    granny.callPoint = kNoise;
    granny.cat = nullptr;
    const float before = granny.chaseStartTime;

    const bool seen = granny.LookForCat();

    EXPECT_EQ(seen, c.chosen != nullptr);
    if (!c.chosen) {
        EXPECT_EQ(granny.cat.Get(), nullptr) << "nothing changes";
        EXPECT_EQ(granny.chaseStartTime, before);
        return;
    }
    const engine::Node* expected = std::string(c.chosen) == "player" ? &house.Cat() : &house.RivalNode();
    EXPECT_EQ(granny.cat.Get(), expected);
    EXPECT_EQ(granny.chaseStartTime, engine::Time::Now()) << "a sighting stamps the chase clock";
}

// The rival stands well outside the noise's seven units unless a case places it.
INSTANTIATE_TEST_SUITE_P(
    Cases, StoryGrannyChoice,
    ::testing::Values(
        ChoiceCase{"the player cat nearer", {2.0f, 0.0f, 2.0f}, false, {3.5f, 0.0f, 2.6f}, true, "player"},
        ChoiceCase{"the rival nearer", {1.2f, 0.0f, 2.5f}, false, {3.0f, 0.0f, 1.8f}, true, "rival"},
        ChoiceCase{"the player cat hiding, the rival in the open",
                   {2.2f, 0.0f, 1.6f},
                   true,
                   {3.2f, 0.0f, 2.4f},
                   true,
                   "rival"},
        ChoiceCase{"the player cat hiding, no rival", {2.2f, 0.0f, 1.6f}, true, {}, false, nullptr},
        ChoiceCase{"only the player cat", {2.0f, 0.0f, 2.0f}, false, {}, false, "player"},
        ChoiceCase{"no rival in the house is no fault", {1.8f, 0.0f, 2.4f}, false, {}, false, "player"},
        ChoiceCase{"the player cat behind her", {2.5f, 0.0f, -1.5f}, false, {}, false, nullptr},
        ChoiceCase{"the player cat past seven units, the rival near",
                   {3.5f, 0.0f, -3.2f},
                   false,
                   {3.0f, 0.0f, 2.0f},
                   true,
                   "rival"}),
    [](const ::testing::TestParamInfo<ChoiceCase>& param) {
        std::string name = param.param.what;
        for (char& ch : name) {
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        }
        return name;
    });

// Both cats as near the noise as each other: the player cat. The rival's body is set to the player cat's
// height so the two distances are the same number.
TEST(StoryGrannySight, AtEqualDistanceFromTheNoiseSheGoesForThePlayerCat) {
    StoryHouse house({.rival = true});
    ASSERT_TRUE(house.loaded);
    house.PlaceCat({1.5f, 0.0f, 2.5f});
    const float height = house.Cat().GetTransform().Position().y;
    house.PlaceRival({3.5f, height, 2.5f});
    house.PlaceGranny(kGrannyAt, 0.0f);
    game::GrannyStory& granny = house.Granny();
    granny.callPoint = kNoise;
    ASSERT_EQ(glm::distance(house.Cat().GetTransform().Position(), kNoise),
              glm::distance(house.RivalNode().GetTransform().Position(), kNoise));
    ASSERT_TRUE(granny.LookForCat());
    EXPECT_EQ(granny.cat.Get(), &house.Cat());
}

// A cat seven or more units from the noise is not seen, however plainly in view, also when something in the
// kitchen makes her look at once.
TEST(StoryGrannySight, SheSeesNoCatSevenOrMoreFromTheNoiseAlsoWhenForcedToLook) {
    struct Case {
        const char* what;
        float fromNoise;  // the cat's distance from the noise, along the living room's diagonal
        bool seen;
    };
    for (const Case c : {Case{"6.9 from the noise", 6.9f, true}, Case{"7.1 from the noise", 7.1f, false}}) {
        SCOPED_TRACE(c.what);
        StoryHouse house;
        ASSERT_TRUE(house.loaded);
        // The noise in the room's north-west corner, the cat towards the south-east one, and she between
        // them facing the cat.
        const Vec3 noise{0.4f, 0.0f, 3.6f};
        const Vec3 along{0.5f, 0.0f, -0.866f};
        house.PlaceCat(noise + c.fromNoise * along);
        house.PlaceGranny({2.5f, 0.0f, 0.5f}, 155.0f);
        game::GrannyStory& granny = house.Granny();
        granny.callPoint = noise;
        ASSERT_NEAR(glm::distance(house.Cat().GetTransform().Position(), noise), c.fromNoise, 0.03f);
        granny.ForceCheckForCat();
        EXPECT_EQ(granny.catSpotted, c.seen);
        EXPECT_EQ(granny.chasingCat, c.seen);
        EXPECT_EQ(granny.grannyMood, c.seen ? game::GrannyMood::Angry : game::GrannyMood::Normal);
    }
}

// Before the first noise her noise is the world's origin, where the three rooms meet: a cat in view near it
// is seen.
TEST(StoryGrannySight, BeforeAnyNoiseHerNoiseIsTheWorldsOrigin) {
    StoryHouse house;
    ASSERT_TRUE(house.loaded);
    game::GrannyStory& granny = house.Granny();
    EXPECT_EQ(granny.callPoint, Vec3{0.0f});
    house.PlaceCat({2.5f, 0.0f, 2.0f});
    house.PlaceGranny(kGrannyAt, 0.0f);
    granny.ForceCheckForCat();
    EXPECT_TRUE(granny.catSpotted);
}

// The kitchen's mischief (the fish, the sausages) was the player cat's: seeing only the rival she still goes
// after the player cat.
TEST(StoryGrannySight, AForcedLookThatSawOnlyTheRivalStillTargetsThePlayerCat) {
    StoryHouse house({.rival = true});
    ASSERT_TRUE(house.loaded);
    house.Player().SetInBox(true);
    house.PlaceCat({1.5f, 0.0f, -3.2f});
    house.PlaceRival({2.8f, 0.0f, 2.0f});
    house.PlaceGranny(kGrannyAt, 0.0f);
    game::GrannyStory& granny = house.Granny();
    granny.callPoint = kNoise;
    granny.ForceCheckForCat();
    EXPECT_TRUE(granny.catSpotted);
    EXPECT_EQ(granny.cat.Get(), &house.Cat());
    EXPECT_EQ(house.Phase(), game::GrannyPhase::Chasing);
}

// Hidden in the box the player cat is never seen; the rival is seen whether or not the player cat hides.
TEST(StoryGrannySight, AHiddenPlayerCatIsNeverSeenWhileTheRivalIs) {
    StoryHouse house({.rival = true});
    ASSERT_TRUE(house.loaded);
    house.Player().SetInBox(true);
    house.PlaceCat({2.5f, 0.0f, 1.5f});  // right on the noise, in front of her
    house.PlaceRival({3.6f, 0.0f, 2.8f});
    house.PlaceGranny(kGrannyAt, 0.0f);
    game::GrannyStory& granny = house.Granny();
    granny.CallGranny(kNoise);
    for (int frame = 0; frame < 60 && !granny.catSpotted; ++frame) house.Step();
    ASSERT_TRUE(granny.catSpotted);
    EXPECT_EQ(granny.cat.Get(), &house.RivalNode());
    // Without the rival there is nothing to see: she looks out at the noise and calms down.
    StoryHouse alone;
    ASSERT_TRUE(alone.loaded);
    alone.Player().SetInBox(true);
    alone.PlaceCat({2.5f, 0.0f, 1.5f});
    alone.PlaceGranny(kGrannyAt, 0.0f);
    alone.Granny().CallGranny(kNoise);
    EXPECT_TRUE(alone.FramesUntil([&] { return alone.Phase() == game::GrannyPhase::LookingOut; }, 5.0f));
    EXPECT_FALSE(alone.FramesUntil([&] { return alone.Granny().catSpotted; }, 6.5f));
    EXPECT_EQ(alone.Phase(), game::GrannyPhase::Routine);
}

// She still looks in the frame her six seconds of looking out run out, after she has calmed down: a cat she
// sees then stays spotted, and her next noise starts as a chase of it, not a walk to the noise.
TEST(StoryGrannySight, ACatSeenInTheLastFrameOfLookingOutIsChasedAtTheNextNoise) {
    StoryHouse house;
    ASSERT_TRUE(house.loaded);
    house.Player().SetInBox(true);
    house.PlaceCat({4.0f, 0.0f, 3.5f});  // ahead of her, past the noise and out of her reach
    house.PlaceGranny(kGrannyAt, 0.0f);
    game::GrannyStory& granny = house.Granny();
    granny.CallGranny(kNoise);
    ASSERT_TRUE(house.FramesUntil([&] { return house.Phase() == game::GrannyPhase::LookingOut; }, 3.0f));
    // Out of the box one frame before the six seconds end: seen only in the frame she calms down in.
    ASSERT_TRUE(house.FramesUntil(
        [&] {
            return engine::Time::Now() + StoryHouse::kStep - granny.lookoutTime >
                   game::GrannyStory::kLookoutTime;
        },
        game::GrannyStory::kLookoutTime + 0.1f));
    house.Player().SetInBox(false);
    house.Step();
    ASSERT_EQ(house.Phase(), game::GrannyPhase::Routine) << "calm again";
    EXPECT_TRUE(granny.catSpotted) << "and the cat she saw as she calmed down stays spotted";
    granny.CallGranny({-3.0f, 0.0f, 2.0f});  // a noise in the kitchen
    house.Step();
    EXPECT_EQ(house.Phase(), game::GrannyPhase::Chasing);
    EXPECT_EQ(granny.cat.Get(), &house.Cat());
}

}  // namespace
}  // namespace story_test
