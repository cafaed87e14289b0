// SPDX-License-Identifier: MIT
// The director of the story house after each catch: the dark moment, the caught cat's film and back to play,
// or the ending when the tally is full.
#include "game/story/CutSceneManager.h"

#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/physics/CharacterMover.h"
#include "engine/timeline/TimelinePlayer.h"
#include "game/objects/Radio.h"
#include "game/services/AdManager.h"
#include "game/story/SkipCutSceneButton.h"
#include "tests/support/StoryHouse.h"

namespace story_test {
namespace {

const Vec3 kGrannyAt{2.5f, 0.0f, 0.0f};
constexpr float kFilmTime = 4.6f;  // seconds of each in-house film

engine::Node& Film(StoryHouse& house, const char* which) {
    return *house.Find(std::string("/Films/") + which);
}
// What play shows, active or not: the granny, both cats, the sleep eyes and the play canvas.
std::vector<bool> PlayShown(StoryHouse& house) {
    std::vector<bool> shown;
    for (const char* path : {"/Cast/Granny", "/Player/PlayerCat", "/Cast/BlackCat",
                             "/Player/PlayCanvas/SleepEyes", "/Player/PlayCanvas"}) {
        shown.push_back(house.Find(path)->IsActiveSelf());
    }
    return shown;
}

engine::Node& DarkImage(StoryHouse& house) {
    return *house.Find("/FadeCanvas/DarkImage");
}
float DarkAlpha(StoryHouse& house) {
    return DarkImage(house).GetComponent<engine::UiImage>()->color.a;
}
int Interstitials() {
    return game::AdManager::Instance ? game::AdManager::Instance->interstitialRequests : -1;
}
bool Has(const std::vector<std::string>& lines, const std::string& what) {
    for (const std::string& line : lines) {
        if (line.find(what) != std::string::npos) return true;
    }
    return false;
}

// She catches the player cat standing 1.2 in front of her.
void CatchThePlayerCat(StoryHouse& house) {
    house.PlaceCat(kGrannyAt + Vec3{0.0f, 0.0f, 1.2f});
    house.PlaceGranny(kGrannyAt, 0.0f);
    house.Granny().HitByCat();
    house.Step();
    ASSERT_EQ(house.Phase(), game::GrannyPhase::Caught);
}

// She hears a noise at the rival, sees it there (the player cat hides) and catches it.
void CatchTheRival(StoryHouse& house) {
    house.Player().SetInBox(true);
    house.PlaceRival(kGrannyAt + Vec3{0.0f, 0.0f, 1.2f});
    house.PlaceGranny(kGrannyAt, 0.0f);
    house.Granny().CallGranny(house.RivalNode().GetTransform().Position());
    ASSERT_TRUE(house.FramesUntil([&] { return house.Phase() == game::GrannyPhase::Caught; }, 1.0f));
    ASSERT_EQ(house.Granny().cat.Get(), &house.RivalNode());
}

// After a catch that does not end the story the screen goes dark for two seconds, the caught cat's film takes
// the place of play while the screen clears, and when it ends play comes back: she is calm and walks on, the
// cat may move again, level, where she put it, and the rival walks on.
TEST(CutSceneManager, AfterTheCaughtCatsFilmPlayComesBackAndTheGrannyWalksOn) {
    StoryHouse house({.rival = true});
    ASSERT_TRUE(house.loaded);
    const int gate = Interstitials();
    CatchThePlayerCat(house);
    house.Rival().Suspend(house.RivalNode().GetTransform().Position());
    ASSERT_TRUE(house.FramesUntil([&] { return DarkImage(house).IsActiveSelf(); }, 0.6f));
    house.Seconds(game::CutSceneManager::kDarkenTime - 0.1f);
    EXPECT_FALSE(Film(house, "PlayerCatFilm").IsActiveSelf()) << "the film waits for the dark";
    ASSERT_TRUE(house.FramesUntil([&] { return Film(house, "PlayerCatFilm").IsActiveSelf(); }, 0.2f));
    const Vec3 held = house.Cat().GetTransform().Position();
    EXPECT_EQ(PlayShown(house), std::vector<bool>(5, false)) << "the film takes the place of play";
    EXPECT_FALSE(Film(house, "EnemyCatFilm").IsActiveSelf());
    EXPECT_TRUE(Film(house, "PlayerCatFilm").GetComponent<engine::TimelinePlayer>()->IsPlaying());
    house.Seconds(1.1f);
    EXPECT_LT(DarkAlpha(house), 0.05f) << "the screen clears on the film";
    EXPECT_EQ(Interstitials(), gate);

    ASSERT_TRUE(house.FramesUntil([&] { return !Film(house, "PlayerCatFilm").IsActiveSelf(); }, kFilmTime));
    EXPECT_EQ(PlayShown(house), std::vector<bool>(5, true));
    EXPECT_EQ(Interstitials(), gate + 1) << "back to play through the ad gate";
    EXPECT_FALSE(DarkImage(house).IsActiveSelf());
    EXPECT_EQ(house.Granny().grannyMood, game::GrannyMood::Normal);
    EXPECT_TRUE(house.Cat().GetComponent<engine::CharacterMover>()->IsEnabled());
    const Vec3 euler = engine::ToEulerDegrees(house.Cat().GetTransform().Rotation());
    EXPECT_NEAR(std::fmod(euler.x + 180.0f, 360.0f) - 180.0f, 0.0f, 0.01f);
    EXPECT_NEAR(std::fmod(euler.z + 180.0f, 360.0f) - 180.0f, 0.0f, 0.01f);
    const Vec3 now = house.Cat().GetTransform().Position();
    EXPECT_LT(glm::distance(Vec3(now.x, 0.0f, now.z), Vec3(held.x, 0.0f, held.z)), 0.05f)
        << "where she put it";
    EXPECT_NE(house.Rival().currentState, game::CatOpponent::CatState::Suspending) << "the rival walks on";
    // The stop she was given at the cat went with the catch: she walks her routine.
    const Vec3 there = house.GrannyNode().GetTransform().Position();
    house.Seconds(3.0f);
    EXPECT_EQ(house.Phase(), game::GrannyPhase::Routine);
    EXPECT_FALSE(house.GrannyAgent().IsStopped());
    EXPECT_GT(glm::distance(house.GrannyNode().GetTransform().Position(), there), 1.0f);
    EXPECT_EQ(house.Tally().badCountGingerCat, 1);
    EXPECT_EQ(house.SceneName(), "StoryScene");
}

// The film's skip button ends it at once, and play comes back as at its end.
TEST(CutSceneManager, SkippingTheFilmBringsPlayBackAtOnce) {
    StoryHouse house({.rival = true});
    ASSERT_TRUE(house.loaded);
    CatchTheRival(house);
    ASSERT_TRUE(house.FramesUntil([&] { return Film(house, "EnemyCatFilm").IsActiveSelf(); },
                                  game::CutSceneManager::kDarkenTime + 0.2f));
    EXPECT_FALSE(Film(house, "PlayerCatFilm").IsActiveSelf());
    house.Seconds(0.5f);
    auto* skip = house.Find("/Films/EnemyCatFilm/FilmCanvas/SkipButton")->GetComponent<engine::UiRect>();
    const engine::Vec2 at = skip->ScreenRect().Center();
    testing_support::QueueTouch(engine::TouchPhase::Began, 4, at);
    house.Step();
    testing_support::QueueTouch(engine::TouchPhase::Ended, 4, at);
    house.Step(2);
    EXPECT_FALSE(Film(house, "EnemyCatFilm").IsActiveSelf());
    EXPECT_EQ(PlayShown(house), std::vector<bool>(5, true));
    EXPECT_EQ(house.Granny().grannyMood, game::GrannyMood::Normal);
    EXPECT_EQ(house.Tally().badCountBlackCat, 1);
}

struct SkipArrowsCase {
    const char* name;
    void (*catchCat)(StoryHouse&);
    const char* film;
};

// Each time a caught cat's film comes on, its skip button's arrows stay hidden for the first tenth of a
// second (a finger still down from play must not seem to skip), and the button ends that film.
TEST(CutSceneManager, TheFilmsSkipArrowsShowOnlyAfterATenthOfASecondEachTime) {
    const SkipArrowsCase cases[] = {{"player cat", CatchThePlayerCat, "PlayerCatFilm"},
                                    {"rival", CatchTheRival, "EnemyCatFilm"}};
    for (const SkipArrowsCase& c : cases) {
        SCOPED_TRACE(c.name);
        StoryHouse house({.rival = true});
        ASSERT_TRUE(house.loaded);
        engine::Node& film = Film(house, c.film);
        engine::Node& button = *house.Find(std::string("/Films/") + c.film + "/FilmCanvas/SkipButton");
        auto* skip = button.GetComponent<game::SkipCutSceneButton>();
        ASSERT_NE(skip, nullptr);
        ASSERT_EQ(skip->rightArrows.size(), 1u);
        for (int time = 1; time <= 2; ++time) {
            SCOPED_TRACE(time);
            c.catchCat(house);
            ASSERT_TRUE(house.FramesUntil([&] { return film.IsActiveSelf(); },
                                          game::CutSceneManager::kDarkenTime + 0.6f));
            EXPECT_FALSE(skip->rightArrows[0]->IsEnabled());
            house.Seconds(0.05f);
            EXPECT_FALSE(skip->rightArrows[0]->IsEnabled());
            house.Seconds(0.1f);
            EXPECT_TRUE(skip->rightArrows[0]->IsEnabled());
            skip->SkipCutScene();
            house.Step(2);
            EXPECT_FALSE(film.IsActiveSelf()) << "the button ends the film";
            EXPECT_EQ(house.SceneName(), "StoryScene");
        }
    }
}

// The third catch of the player cat ends the story at once: no dark, the black cat's win reported, and
// "CutScene4".
TEST(CutSceneManager, TheThirdCatchOfThePlayerCatLoadsTheBlackCatsEnding) {
    StoryHouse house;
    ASSERT_TRUE(house.loaded);
    house.Tally().badCountGingerCat = 2;
    CatchThePlayerCat(house);
    EXPECT_EQ(house.Tally().badCountGingerCat, 3);
    ASSERT_TRUE(house.FramesUntil([&] { return house.SceneName() != "StoryScene"; }, 0.6f));
    EXPECT_EQ(house.SceneName(), "CutScene4");
    EXPECT_TRUE(Has(house.analytics.lines, "StorySceneCompleteBlackCatWin"));
    EXPECT_EQ(house.log.Count("missing reference"), 0) << house.log.All();
    EXPECT_FALSE(Has(house.analytics.lines, "StorySceneCompleteGingerCatWin"));
}

// At the final catch of the player cat the chase music plays on: the radio is not lowered, and the dark never
// comes.
TEST(CutSceneManager, TheFinalCatchOfThePlayerCatLeavesTheRadioAlone) {
    StoryHouse house;
    ASSERT_TRUE(house.loaded);
    house.Tally().badCountGingerCat = 3;
    game::Radio::Instance->ChasingCat(true);
    house.Seconds(game::Radio::kFadeTime + 0.1f);
    const std::size_t tweens = house.GetScene().Tweens().Count();
    const float chase = game::Radio::Instance->suspense->volume;
    game::CutSceneManager::Instance->StartCutSceneWithPlayerCat();
    EXPECT_EQ(house.GetScene().Tweens().Count(), tweens) << "no fade of the music and no fade to dark";
    EXPECT_EQ(game::Radio::Instance->suspense->volume, chase);
    EXPECT_FALSE(DarkImage(house).IsActiveSelf());
    house.Step();
    EXPECT_EQ(house.SceneName(), "CutScene4");
}

// A catch of the rival lowers the radio at once and darkens the screen; two seconds later, its third mark
// loads the ginger cat's ending, and any earlier one brings play back.
TEST(CutSceneManager, ARivalCatchDecidesAfterTheDarkWhetherTheGingerCatHasWon) {
    struct Case {
        int marksBefore;
        const char* next;
    };
    for (const Case c : {Case{2, "CutScene3"}, Case{0, "StoryScene"}}) {
        SCOPED_TRACE(c.next);
        StoryHouse house({.rival = true});
        ASSERT_TRUE(house.loaded);
        house.Tally().badCountBlackCat = c.marksBefore;
        CatchTheRival(house);
        house.Rival().Suspend(house.RivalNode().GetTransform().Position());
        EXPECT_EQ(house.Tally().badCountBlackCat, c.marksBefore + 1) << "the mark comes with the catch";
        EXPECT_TRUE(DarkImage(house).IsActiveSelf());
        house.Seconds(game::Radio::kQuickFadeTime + 0.05f);
        EXPECT_EQ(game::Radio::Instance->casual->volume, 1.0f) << "the calm music is back";
        EXPECT_EQ(house.SceneName(), "StoryScene") << "the decision waits for the dark";
        house.Seconds(game::CutSceneManager::kDarkenTime);
        EXPECT_EQ(house.SceneName(), c.next);
        EXPECT_EQ(Has(house.analytics.lines, "StorySceneCompleteGingerCatWin"), c.marksBefore == 2);
        if (c.marksBefore == 0) {
            EXPECT_TRUE(Film(house, "EnemyCatFilm").IsActiveSelf()) << "the rival's film";
            house.Seconds(kFilmTime + 0.1f);
            EXPECT_EQ(house.Phase(), game::GrannyPhase::Routine);
            EXPECT_NE(house.Rival().currentState, game::CatOpponent::CatState::Suspending);
        }
    }
}

}  // namespace
}  // namespace story_test
