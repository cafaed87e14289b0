// SPDX-License-Identifier: MIT
#include "game/story/BadsCount.h"

#include <gtest/gtest.h>

#include "engine/ui/Canvas.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "tests/support/SceneFixture.h"
#include "tests/support/StoryHouse.h"

namespace {

// A bar from -200 to 200 for three marks, with the ginger icon first among the two and the black one on top.
void BuildBar(engine::Scene& s, bool withBlackIcon = true, float maxBadCount = 3.0f) {
    engine::Node& canvas = s.CreateNode("Canvas");
    canvas.AddComponent<engine::Canvas>();
    engine::Node& bar = s.CreateNode("Bar", &canvas);
    bar.AddComponent<engine::UiRect>().sizeDelta = {400.0f, 100.0f};
    auto icon = [&](const char* name, float y) -> engine::UiImage& {
        engine::Node& node = s.CreateNode(name, &bar);
        auto& rect = node.AddComponent<engine::UiRect>();
        rect.anchoredPosition = {-200.0f, y};
        return node.AddComponent<engine::UiImage>();
    };
    engine::UiImage& ginger = icon("Ginger", 20.0f);
    engine::UiImage* black = withBlackIcon ? &icon("Black", -20.0f) : nullptr;
    auto& tally = s.CreateNode("Tally").AddComponent<game::BadsCount>();
    tally.gingerCatImage = &ginger;
    tally.blackCatImage = black;
    tally.leftXPos = -200.0f;
    tally.rightXPos = 200.0f;
    tally.maxBadCount = maxBadCount;
}

engine::UiRect& Icon(testing_support::SceneFixture& scene, const char* name) {
    return *scene.Find<engine::UiRect>(std::string("/Canvas/Bar/") + name);
}
int Order(testing_support::SceneFixture& scene, const char* name) {
    return scene.Find(std::string("/Canvas/Bar/") + name)->SiblingIndex();
}

// Each mark moves the icon a third of the way; at three marks it is at the bar's end and stays there.
TEST(BadsCount, EachMarkMovesTheIconAlongTheBarToItsEndAndNoFurther) {
    testing_support::SceneFixture scene([](engine::Scene& s) { BuildBar(s); });
    game::BadsCount& tally = *scene.Find<game::BadsCount>("/Tally");
    const float expected[] = {-66.6667f, 66.6667f, 200.0f, 200.0f};
    for (float x : expected) {
        tally.AddBadCountGinger();
        EXPECT_NEAR(Icon(scene, "Ginger").anchoredPosition.x, x, 0.01f)
            << tally.badCountGingerCat << " marks";
        EXPECT_EQ(Icon(scene, "Ginger").anchoredPosition.y, 20.0f) << "it keeps its height";
    }
    EXPECT_EQ(tally.badCountGingerCat, 4);
    EXPECT_EQ(Icon(scene, "Black").anchoredPosition.x, -200.0f) << "the other cat's icon stays";
    tally.AddBadCountBlackCat();
    EXPECT_NEAR(Icon(scene, "Black").anchoredPosition.x, -66.6667f, 0.01f);
    EXPECT_EQ(Icon(scene, "Black").anchoredPosition.y, -20.0f);
}

// The cat with more marks is drawn on top; a tie leaves the order as it was.
TEST(BadsCount, TheLeadingCatIsDrawnOnTopAndATieChangesNothing) {
    testing_support::SceneFixture scene([](engine::Scene& s) { BuildBar(s); });
    game::BadsCount& tally = *scene.Find<game::BadsCount>("/Tally");
    struct Step {
        bool ginger;      // whose mark
        const char* top;  // the icon drawn last afterwards
    };
    const Step steps[] = {
        {true, "Ginger"}, {false, "Ginger"}, {false, "Black"}, {true, "Black"}, {true, "Ginger"}};
    for (const Step& step : steps) {
        if (step.ginger) {
            tally.AddBadCountGinger();
        } else {
            tally.AddBadCountBlackCat();
        }
        SCOPED_TRACE(std::to_string(tally.badCountGingerCat) + " to " +
                     std::to_string(tally.badCountBlackCat));
        EXPECT_EQ(Order(scene, step.top), 1);
    }
}

// G and B in one frame: a mark for each, the ginger cat's first, so the ginger icon (just ahead) comes on
// top and the tie that follows leaves it there.
TEST(BadsCount, TheDebugKeysMarkBothCatsInOneFrameGingerFirst) {
    testing_support::SceneFixture scene([](engine::Scene& s) { BuildBar(s); });
    game::BadsCount& tally = *scene.Find<game::BadsCount>("/Tally");
    scene.Step();
    ASSERT_EQ(Order(scene, "Black"), 1);
    scene.Key("G", true);
    scene.Key("B", true);
    scene.Step();
    EXPECT_EQ(tally.badCountGingerCat, 1);
    EXPECT_EQ(tally.badCountBlackCat, 1);
    EXPECT_EQ(Order(scene, "Ginger"), 1);
    scene.Key("G", false);
    scene.Key("B", false);
    scene.Step(3);
    EXPECT_EQ(tally.badCountGingerCat, 1) << "a held key marks once";
}

// A cat without an icon still earns its marks; a bar of no marks (maxBadCount not positive) is reported
// when the tally is made and keeps its icons at the start.
TEST(BadsCount, AMissingIconOrABarOfNoMarksMovesNothingAndCountsOn) {
    testing_support::SceneFixture scene([](engine::Scene& s) { BuildBar(s, false, 0.0f); });
    game::BadsCount& tally = *scene.Find<game::BadsCount>("/Tally");
    EXPECT_EQ(scene.Log().Count("BadsCount.maxBadCount: expected a positive number, found 0"), 1)
        << scene.Log().All();
    tally.AddBadCountBlackCat();
    tally.AddBadCountGinger();
    EXPECT_EQ(tally.badCountBlackCat, 1);
    EXPECT_EQ(Icon(scene, "Ginger").anchoredPosition.x, -200.0f);
    scene.Step();
    EXPECT_EQ(scene.Log().Count("missing reference"), 0);
}

// In the story house the bar sits on the play canvas with both cats' heads at its start, the player's on
// top; marks move them along and the leader comes on top. On a wide phone and a narrow window alike both
// heads are on the screen and big enough to tell apart.
TEST(BadsCount, TheStoryHousesBarShowsBothCatsAndPutsTheLeaderOnTop) {
    for (const engine::Vec2 screenSize : {engine::Vec2{2340.0f, 1080.0f}, engine::Vec2{640.0f, 480.0f}}) {
        SCOPED_TRACE(std::to_string(screenSize.x) + "x" + std::to_string(screenSize.y));
        story_test::StoryHouse house({.screen = screenSize});
        ASSERT_TRUE(house.loaded);
        house.Step();
        game::BadsCount& tally = house.Tally();
        engine::UiImage& ginger = *tally.gingerCatImage;
        engine::UiImage& black = *tally.blackCatImage;
        EXPECT_EQ(ginger.icon, engine::UiIcon::CatHeadGinger);
        EXPECT_EQ(black.icon, engine::UiIcon::CatHeadBlack);
        ASSERT_EQ(ginger.GetNode().Parent(), black.GetNode().Parent());
        EXPECT_TRUE(ginger.GetNode().IsDescendantOf(*house.Find("/Player/PlayCanvas")));
        EXPECT_GT(ginger.GetNode().SiblingIndex(), black.GetNode().SiblingIndex())
            << "the player's cat on top";
        EXPECT_EQ(tally.gingerCatRectTransform->anchoredPosition.x, tally.leftXPos);
        EXPECT_EQ(tally.blackCatRectTransform->anchoredPosition.x, tally.leftXPos);
        EXPECT_EQ(tally.maxBadCount, 3.0f);
        tally.AddBadCountBlackCat();
        tally.AddBadCountBlackCat();
        EXPECT_GT(black.GetNode().SiblingIndex(), ginger.GetNode().SiblingIndex());
        EXPECT_NEAR(tally.blackCatRectTransform->anchoredPosition.x,
                    tally.leftXPos + (tally.rightXPos - tally.leftXPos) * 2.0f / 3.0f, 0.01f);
        tally.AddBadCountBlackCat();
        tally.AddBadCountBlackCat();
        const engine::Rect screen =
            house.Find("/Player/PlayCanvas")->GetComponent<engine::UiRect>()->ScreenRect();
        for (const engine::UiImage* icon : {&ginger, &black}) {
            const engine::Rect rect = icon->GetComponent<engine::UiRect>()->ScreenRect();
            EXPECT_GE(rect.min.x, screen.min.x);
            EXPECT_LE(rect.Max().x, screen.Max().x);
            EXPECT_LE(rect.Max().y, screen.Max().y);
            EXPECT_GT(rect.size.y, 0.08f * screen.size.y) << "big enough to tell the cats apart";
        }
    }
}

}  // namespace
