// SPDX-License-Identifier: MIT
// The spotted moment: the first time in an alert that her sight test sees the cat, a sting and a "!" over her
// head, once; every later alert that sees the cat has its own.
#include <gtest/gtest.h>

#include "tests/granny/GrannyTestScene.h"

using engine::Vec3;
using granny_test::House;
using granny_test::Layout;

namespace {
// The cat stands 4 ahead of her, in plain sight, unless a case hides it.
Layout InSight() {
    Layout layout;
    layout.cat = {0.0f, 0.0f, 4.0f};
    layout.chaseMaxTime = 3.0f;
    return layout;
}
}  // namespace

TEST(GrannySpotted, TheFirstSightingOfAnAlertStingsAndMarksOnce) {
    House house(InSight());
    house.HoldStill();
    game::GrannySandbox& g = house.granny;
    g.CallGranny({0.0f, 0.0f, 2.0f});
    house.scene.Step();
    ASSERT_TRUE(g.catSpotted) << "the cat in plain sight is seen at once";
    EXPECT_EQ(house.sting.PlayCount(), 1);
    EXPECT_TRUE(house.sting.IsPlaying());
    EXPECT_EQ(house.mark.ParticleCount(), 1) << "one \"!\" over her head";

    // She sees the cat on every frame of the chase, and a tap makes her look once more: still one moment.
    house.scene.StepSeconds(0.5f);
    g.ForceCheckForCat();
    house.scene.StepSeconds(0.5f);
    EXPECT_TRUE(g.chasingCat);
    EXPECT_EQ(house.sting.PlayCount(), 1);
}

TEST(GrannySpotted, EveryAlertThatSeesTheCatHasItsOwnMoment) {
    House house(InSight());
    house.HoldStill();
    game::GrannySandbox& g = house.granny;
    g.ForceCheckForCat();  // the cat eats in front of her
    house.scene.Step();
    EXPECT_EQ(house.sting.PlayCount(), 1);

    g.MakeGrannyNormal();
    house.scene.StepSeconds(1.0f);
    EXPECT_EQ(house.sting.PlayCount(), 1);

    // She remembers the cat: the next noise is a chase from the start, and the moment comes when she sees it,
    // not before: the cat waits in a box first.
    house.player.SetInBox(true);
    g.CallGranny({0.0f, 0.0f, 1.0f});
    house.scene.StepSeconds(0.5f);
    ASSERT_TRUE(g.catSpotted);
    EXPECT_EQ(house.sting.PlayCount(), 1) << "a cat hidden in a box is no sighting";
    house.player.SetInBox(false);
    house.scene.Step(2);
    EXPECT_EQ(house.sting.PlayCount(), 2);
    house.scene.StepSeconds(1.0f);
    EXPECT_EQ(house.sting.PlayCount(), 2);
}

TEST(GrannySpotted, AnAlertThatNeverSeesTheCatHasNoMoment) {
    Layout layout;
    layout.cat = {0.0f, 0.0f, -5.0f};  // behind her the whole time
    House house(layout);
    house.HoldStill();
    game::GrannySandbox& g = house.granny;
    g.CallGranny({0.0f, 0.0f, 2.0f});
    ASSERT_TRUE(house.StepUntil([&] { return g.lookout; }, 6.0f));
    ASSERT_TRUE(house.StepUntil([&] { return !g.chasingCat; }, 8.0f));
    EXPECT_FALSE(g.catSpotted);
    EXPECT_EQ(house.sting.PlayCount(), 0);
    EXPECT_EQ(house.mark.ParticleCount(), 0);
}
