// SPDX-License-Identifier: MIT
// The settings screen of the shipped menu: each line stores what the finger sets, in the real settings
// file, and shows it again on the next run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Input.h"
#include "engine/core/Prefs.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSlider.h"
#include "engine/ui/UiText.h"
#include "game/shell/GameSettings.h"
#include "game/shell/SettingControl.h"
#include "tests/player/PlayScene.h"
#include "tests/support/ScopedSettings.h"

using engine::Prefs;
using engine::Vec2;

namespace {
constexpr const char* kRows = "/UI/Settings/Card/Rows/";

engine::Rect RectOf(player_test::PlayScene& menu, const std::string& path) {
    auto* rect = menu.Find<engine::UiRect>(path);
    EXPECT_NE(rect, nullptr) << path;
    return rect ? rect->ScreenRect() : engine::Rect{};
}

// A line of the screen, what the finger does on it, and what is stored then.
struct Line {
    const char* row;  // under the first page's rows, or "More/..." under the second page's
    float at;  // a slider: the fraction of its width the finger lifts at; a switch or a choice: -n, n taps
    const char* key;
    int stored;
};
const std::vector<Line> kLines = {
    {"MusicVolume", 0.75f, "music_volume", 75},
    {"EffectsVolume", 0.25f, "effects_volume", 25},
    {"LookSensitivity", 0.6f, "look_sensitivity", 190},  // 25 + 0.6 x 275
    {"InvertLookX", -1.0f, "invert_look_x", 1},
    {"InvertLookY", -1.0f, "invert_look_y", 1},
    {"LeftHanded", -1.0f, "left_handed", 1},
    {"TextSize", 0.45f, "text_size", 125},  // 100 + 0.45 x 50 = 122, to the nearest step of 25
    {"Captions", -1.0f, "captions", 1},
    {"FrameRate", -2.0f, "frame_rate", 30},  // from 60, a tap to "No limit" and one round to 30
    {"Analytics", -1.0f, "analytics_consent", 1},
    {"More/Joystick", -1.0f, "floating_joystick", 1},
    {"More/Vibration", -1.0f, "haptics", 0},
    {"More/Quality", -2.0f, "quality", 1},  // from High, a tap round to Low and one to Medium
    {"More/BatterySaver", -1.0f, "battery_saver", 1},
};

// Where a line stands in the scene.
std::string RowPath(const Line& line) {
    const std::string row = line.row;
    if (row.rfind("More/", 0) == 0) return "/UI/Settings/Card/MoreRows/" + row.substr(5);
    return kRows + row;
}
}  // namespace

TEST(SettingsScreen, EverySettingIsStoredInTheFileAndShownAgainAfterARestart) {
    engine::Input::Current().Reset();
    player_test::PlayScene menu("MainMenu");
    ASSERT_TRUE(menu.loaded);
    menu.Step(2);
    // The first run's question first, then the settings button.
    menu.Tap(RectOf(menu, "/UI/Consent/Card/No").Center());
    EXPECT_EQ(Prefs::GetInt("analytics_consent", -1), 0);
    menu.Tap(RectOf(menu, "/UI/SettingsButton").Center());
    ASSERT_TRUE(menu.Find("/UI/Settings")->IsActiveInHierarchy());

    for (const Line& line : kLines) {
        const std::string row = RowPath(line);
        // The second page's lines are one tap on the page button away.
        if (!menu.Find(row)->IsActiveInHierarchy())
            menu.Tap(RectOf(menu, "/UI/Settings/Card/MorePage").Center());
        ASSERT_TRUE(menu.Find(row)->IsActiveInHierarchy()) << line.row;
        if (line.at < 0.0f) {
            const std::string button = menu.Find(row + "/Switch") ? row + "/Switch" : row + "/Button";
            for (int tap = 0; tap < static_cast<int>(-line.at); ++tap)
                menu.Tap(RectOf(menu, button).Center());
        } else {
            // Down at the left end, dragged to the spot and lifted there.
            const engine::Rect slider = RectOf(menu, row + "/Slider");
            const Vec2 start{slider.min.x + 4.0f, slider.Center().y};
            const Vec2 end{slider.min.x + slider.size.x * line.at, slider.Center().y};
            testing_support::QueueTouch(engine::TouchPhase::Began, 3, start);
            menu.Step(1);
            testing_support::QueueTouch(engine::TouchPhase::Moved, 3, end);
            menu.Step(1);
            testing_support::QueueTouch(engine::TouchPhase::Ended, 3, end);
            menu.Step(1);
        }
        EXPECT_EQ(Prefs::GetInt(line.key, -1), line.stored) << line.row;
    }
    // The sound follows as the finger sets it: music at 75 %, effects at 25 %.
    EXPECT_FLOAT_EQ(engine::AudioSource::BusVolume(engine::AudioSource::Bus::Music), 0.75f);
    EXPECT_FLOAT_EQ(engine::AudioSource::BusVolume(engine::AudioSource::Bus::Effects), 0.25f);
    // And the labels at once, on every canvas.
    EXPECT_FLOAT_EQ(engine::UiText::TextScale(), 1.25f);
    menu.Tap(RectOf(menu, "/UI/Settings/Card/Done").Center());

    // The game is killed (no saving at quit): what was closed with Done is on disk.
    const std::filesystem::path dir = menu.data.Path();
    Prefs::Open(dir);
    for (const Line& line : kLines) EXPECT_EQ(Prefs::GetInt(line.key, -1), line.stored) << line.row;
    engine::SceneManager::Current()->LoadNow("MainMenu");
    menu.Step(2);
    EXPECT_FALSE(menu.Find("/UI/Consent")->IsActiveInHierarchy()) << "asked once only";
    menu.Tap(RectOf(menu, "/UI/SettingsButton").Center());
    for (const Line& line : kLines) {
        if (!menu.Find(RowPath(line))->IsActiveInHierarchy())
            menu.Tap(RectOf(menu, "/UI/Settings/Card/MorePage").Center());
        auto* control = menu.Find<game::SettingControl>(RowPath(line));
        ASSERT_NE(control, nullptr) << line.row;
        EXPECT_EQ(control->value, line.stored) << line.row;
    }
    EXPECT_NEAR(menu.Find<engine::UiSlider>(std::string(kRows) + "MusicVolume/Slider")->value, 0.75f, 1e-4f);
    engine::Input::Current().Reset();
    engine::AudioSource::SetBusVolume(engine::AudioSource::Bus::Music, 1.0f);
    engine::AudioSource::SetBusVolume(engine::AudioSource::Bus::Effects, 1.0f);
    engine::UiText::SetTextScale(1.0f);
}

TEST(SettingsScreen, StoredValuesOutOfRangeAreBroughtIntoIt) {
    testing_support::ScopedSettings store;
    struct Case {
        const char* key;
        int stored;
        int low, high, fallback, read;
    };
    for (const Case& c : std::vector<Case>{{"music_volume", 250, 0, 100, 100, 100},
                                           {"music_volume", -5, 0, 100, 100, 0},
                                           {"look_sensitivity", 1, 25, 300, 100, 25},
                                           {"invert_look_x", 7, 0, 1, 0, 1}}) {
        Prefs::SetInt(c.key, c.stored);
        EXPECT_EQ(game::settings::Read(c.key, c.low, c.high, c.fallback), c.read) << c.key << " " << c.stored;
    }
}

// The settings card, every line of it, stands wholly on the screen of every phone shape, from 4:3 to 21:9.
TEST(SettingsScreen, TheCardFitsOnEveryScreenShape) {
    engine::Input::Current().Reset();
    player_test::PlayScene menu("MainMenu");
    ASSERT_TRUE(menu.loaded);
    menu.Step(2);
    menu.Find("/UI/Settings")->SetActive(true);
    for (const Vec2 screen :
         {Vec2{1280.0f, 720.0f}, Vec2{2340.0f, 1080.0f}, Vec2{1440.0f, 1080.0f}, Vec2{2520.0f, 1080.0f}}) {
        engine::Input::Current().SetScreenSize(screen);
        const engine::Rect card = RectOf(menu, "/UI/Settings/Card");
        EXPECT_GE(card.min.x, 0.0f) << screen.x << "x" << screen.y;
        EXPECT_GE(card.min.y, 0.0f) << screen.x << "x" << screen.y;
        EXPECT_LE(card.Max().x, screen.x) << screen.x << "x" << screen.y;
        EXPECT_LE(card.Max().y, screen.y) << screen.x << "x" << screen.y;
    }
    engine::Input::Current().SetScreenSize({1280.0f, 720.0f});
    engine::Input::Current().Reset();
}

TEST(SettingsScreen, TheFrameRateCapReadsAsOneOfItsThreeChoices) {
    testing_support::ScopedSettings store;
    EXPECT_EQ(game::settings::FrameRateCap(), 60) << "absent";
    for (const auto& [stored, cap] : std::vector<std::pair<int, int>>{
             {30, 30}, {60, 60}, {0, 0}, {-3, 0}, {40, 30}, {50, 60}, {144, 60}}) {
        Prefs::SetInt("frame_rate", stored);
        EXPECT_EQ(game::settings::FrameRateCap(), cap) << stored;
    }
}
