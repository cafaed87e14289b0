// SPDX-License-Identifier: MIT
// The pause of play in the shipped sandbox: the button, the menu, and the pause that comes by itself when
// the game loses the player's attention.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/core/Input.h"
#include "engine/core/Prefs.h"
#include "engine/core/Time.h"
#include "engine/ui/UiRect.h"
#include "game/granny/GrannySandbox.h"
#include "game/granny/GrannyStory.h"
#include "game/shell/PauseMenu.h"
#include "game/story/BadsCount.h"
#include "tests/player/PlayScene.h"

using game::PauseMenu;

namespace {
// Plays the shipped scenes with queued taps, keys and focus changes, then reads whether play is
// paused, which nodes show, the clock and the mute. Queued input is acted on by the frame that
// follows, so each focus change or key is followed by a step. Input, time scale and mute are
// shared by the whole process, so PauseFixture puts them back after each test. The tests of the
// developer's keys build their own scene and use only the helpers.
constexpr const char* kPause = "/Player/PauseCanvas";

// A focus event uses the same field as a key or finger going down: true means the game has the
// player's attention, false that it has lost it.
void QueueFocus(bool hasFocus) {
    engine::InputEvent focus;
    focus.kind = engine::InputEvent::Kind::Focus;
    focus.down = hasFocus;
    engine::Input::Current().Queue(focus);
}

// Reads the place from the current layout, so the taps follow a button that is moved. A missing
// path is recorded as a failure and gives the corner (0, 0), which lets the test run on without
// going through a null pointer.
engine::Vec2 CentreOf(player_test::PlayScene& play, const std::string& path) {
    auto* rect = play.Find<engine::UiRect>(path);
    EXPECT_NE(rect, nullptr) << path;
    return rect ? rect->ScreenRect().Center() : engine::Vec2{0.0f};
}

// A file that can't be opened gives an empty string, so a search in it finds nothing and the check
// fails.
std::string FileText(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

struct PauseFixture : ::testing::Test {
    player_test::PlayScene play;
    PauseFixture() {
        engine::Input::Current().Reset();
        play.Step(5);
    }
    // A test may end while still paused, as the one on losing focus does. A time scale left at 0
    // or a mute left on would then spoil the tests after it.
    ~PauseFixture() override {
        engine::Input::Current().Reset();
        engine::Time::SetTimeScale(1.0f);
        engine::Audio::SetMuted(false);
    }
    // False means either hidden or not there at all, so a mistyped path would pass a check for
    // false. For that reason each path expected to be hidden is also seen shown elsewhere in the
    // same test. A node also counts as hidden when one of its parents is.
    bool Shown(const std::string& path) {
        engine::Node* node = play.Find(path);
        return node && node->IsActiveInHierarchy();
    }
};
}  // namespace

TEST_F(PauseFixture, TheButtonFreezesPlayAndResumeGivesItBack) {
    ASSERT_TRUE(play.loaded);
    EXPECT_FALSE(Shown(std::string(kPause) + "/Panel"));
    play.Tap(CentreOf(play, "/Player/PlayCanvas/PauseButton"));
    ASSERT_TRUE(PauseMenu::IsPaused());
    EXPECT_TRUE(Shown(std::string(kPause) + "/Panel"));
    EXPECT_FALSE(Shown("/Player/PlayCanvas/PauseButton"));

    // The clock and the cat stand still however long the menu stays open and the stick is held.
    const double clock = engine::Time::Now();
    const engine::Vec3 cat = play.Find("/Player/PlayerCat")->GetTransform().Position();
    // The comparisons after these 60 frames are exact, because a frozen clock adds nothing at all
    // rather than very little.
    play.Step(60);
    EXPECT_EQ(engine::Time::Now(), clock);
    EXPECT_EQ(play.Find("/Player/PlayerCat")->GetTransform().Position(), cat);

    play.Tap(CentreOf(play, std::string(kPause) + "/Panel/Card/Resume"));
    EXPECT_FALSE(PauseMenu::IsPaused());
    EXPECT_TRUE(Shown("/Player/PlayCanvas/PauseButton"));
    play.Step(10);
    EXPECT_GT(engine::Time::Now(), clock);
}

TEST_F(PauseFixture, LosingFocusPausesMutesAndWritesTheSettingsToDisk) {
    ASSERT_TRUE(play.loaded);
    // The file is read below while the store is still open, so the save at shutdown can't be what
    // put this key there.
    engine::Prefs::SetInt("look_sensitivity", 140);
    QueueFocus(false);
    play.Step(1);
    EXPECT_TRUE(PauseMenu::IsPaused());
    EXPECT_TRUE(Shown(std::string(kPause) + "/Panel"));
    EXPECT_TRUE(engine::Audio::IsMuted());
    // Written at that moment: a game killed in the background keeps it.
    EXPECT_NE(FileText(engine::Prefs::File()).find("\"look_sensitivity\""), std::string::npos);

    // Back in sight the sound returns, and play waits for the player.
    QueueFocus(true);
    play.Step(1);
    EXPECT_FALSE(engine::Audio::IsMuted());
    EXPECT_TRUE(PauseMenu::IsPaused());
}

TEST_F(PauseFixture, SettingsOpenFromThePauseMenuAndCloseBackToIt) {
    ASSERT_TRUE(play.loaded);
    play.Tap(CentreOf(play, "/Player/PlayCanvas/PauseButton"));
    // The button's centre is worked out only now, after the first tap has opened the panel it
    // stands on.
    play.Tap(CentreOf(play, std::string(kPause) + "/Panel/Card/SettingsButton"));
    EXPECT_TRUE(Shown(std::string(kPause) + "/Settings"));
    EXPECT_FALSE(Shown(std::string(kPause) + "/Panel"));
    play.Tap(CentreOf(play, std::string(kPause) + "/Settings/Card/Done"));
    EXPECT_FALSE(Shown(std::string(kPause) + "/Settings"));
    EXPECT_TRUE(Shown(std::string(kPause) + "/Panel"));
    EXPECT_TRUE(PauseMenu::IsPaused());
}

TEST_F(PauseFixture, BackToTheMenuLoadsItRunningAndAudible) {
    ASSERT_TRUE(play.loaded);
    // Pausing through the focus and not the button brings the mute into play as well, so leaving
    // for the menu has both to leave behind.
    QueueFocus(false);
    play.Step(1);
    QueueFocus(true);
    play.Step(1);
    play.Tap(CentreOf(play, std::string(kPause) + "/Panel/Card/Menu"));
    play.Step(1);
    EXPECT_EQ(play.GetScene().Name(), "MainMenu");
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_FALSE(PauseMenu::IsPaused());
    EXPECT_FALSE(engine::Audio::IsMuted());
}

// The developer's keys change the house (a mark on the tally, a chase started): behind the pause menu they do
// nothing, and after Resume the same key acts, so the pause is what held it back.
struct DebugKeyCase {
    const char* scene;
    const char* key;
    std::function<int(player_test::PlayScene&)> reading;  // what the key changes, as a number
};

// Holds no state, because each case names its own scene and the test builds it in its body.
class DebugKeysWhilePaused : public ::testing::TestWithParam<DebugKeyCase> {};

TEST_P(DebugKeysWhilePaused, DoNothingUntilPlayResumes) {
    const DebugKeyCase& c = GetParam();
    engine::Input::Current().Reset();
    player_test::PlayScene play(c.scene);
    ASSERT_TRUE(play.loaded);
    play.Step(5);
    // Down and up go into separate frames, so the second call is a new press and not a key still
    // held from the first.
    const auto press = [&] {
        testing_support::QueueKey(c.key, true);
        play.Step(1);
        testing_support::QueueKey(c.key, false);
        play.Step(1);
    };
    // Read once, before the pause, and compared twice: the reading must equal it behind the menu
    // and differ from it after Resume.
    const int before = c.reading(play);
    play.Tap(CentreOf(play, "/Player/PlayCanvas/PauseButton"));
    ASSERT_TRUE(PauseMenu::IsPaused());
    press();
    EXPECT_EQ(c.reading(play), before) << c.key << " acted while paused";
    play.Tap(CentreOf(play, std::string(kPause) + "/Panel/Card/Resume"));
    ASSERT_FALSE(PauseMenu::IsPaused());
    press();
    // Asks only for a difference, because the readings are of different kinds: a mood, a flag of 0
    // or 1 and two counts.
    EXPECT_NE(c.reading(play), before) << c.key << " did nothing after Resume";
    engine::Input::Current().Reset();
}

// The last argument names each case by scene and key, such as StoryScene_G. The scene is needed
// because R appears in two scenes and test names must be unique.
INSTANTIATE_TEST_SUITE_P(
    Keys, DebugKeysWhilePaused,
    ::testing::Values(DebugKeyCase{"SandboxScene", "R",
                                   [](player_test::PlayScene& play) {
                                       return static_cast<int>(
                                           play.Find<game::GrannySandbox>("/Cast/Granny")->WorkingMood());
                                   }},
                      DebugKeyCase{"StoryScene", "R",
                                   [](player_test::PlayScene& play) {
                                       return play.Find<game::GrannyStory>("/Cast/Granny")->chasingCat ? 1
                                                                                                       : 0;
                                   }},
                      DebugKeyCase{"StoryScene", "G",
                                   [](player_test::PlayScene& play) {
                                       return play.Find<game::BadsCount>("/Story/Tally")->badCountGingerCat;
                                   }},
                      DebugKeyCase{"StoryScene", "B",
                                   [](player_test::PlayScene& play) {
                                       return play.Find<game::BadsCount>("/Story/Tally")->badCountBlackCat;
                                   }}),
    [](const auto& keyCase) { return std::string(keyCase.param.scene) + "_" + keyCase.param.key; });
