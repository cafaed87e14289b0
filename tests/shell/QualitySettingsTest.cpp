// SPDX-License-Identifier: MIT
// The picture quality and the battery saver: what each choice sets in the renderer, the particles and the
// frame-rate cap, and that the battery saver gives back the player's own choices when it goes off.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Input.h"
#include "engine/core/Prefs.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UiRect.h"
#include "game/shell/GameSettings.h"
#include "tests/player/PlayScene.h"
#include "tests/support/ScopedSettings.h"

using engine::Prefs;

namespace {
// Stores choices as settings, has the game apply them and compares what is then in force with an
// expected row. InForce serves as both the row and the reading. The first test calls ApplyQuality
// itself, while the second reaches the same result by tapping the switch on the settings screen.
// The renderer's quality and the particle amount outlive a test, so both tests end with
// RestoreDefaults.
struct InForce {
    bool shadows;
    int shadowMapSize;
    float renderScale;
    float particles;
    int frameRate;
};

InForce Read() {
    const engine::Renderer::Quality& q = engine::Renderer::CurrentQuality();
    // The values are matched to the fields of InForce by position, so a field added or moved there
    // must be changed here and in each expected row.
    return {q.shadows, q.shadowMapSize, q.renderScale, engine::ParticleEmitter::Amount(),
            game::settings::FrameRateCap()};
}

// None of the checks stops the test, so one wrong value doesn't hide the others, and the text
// names the case.
void ExpectInForce(const InForce& expected, const std::string& where) {
    const InForce now = Read();
    EXPECT_EQ(now.shadows, expected.shadows) << where;
    EXPECT_EQ(now.shadowMapSize, expected.shadowMapSize) << where;
    EXPECT_FLOAT_EQ(now.renderScale, expected.renderScale) << where;
    EXPECT_FLOAT_EQ(now.particles, expected.particles) << where;
    EXPECT_EQ(now.frameRate, expected.frameRate) << where;
}

void RestoreDefaults() {
    engine::Renderer::SetQuality({});
    engine::ParticleEmitter::SetAmount(1.0f);
}

// What the battery saver puts in force. The low quality row below differs only in its cap, which
// is the 60 it stores and not 30.
const InForce kLow{false, 512, 0.6f, 0.35f, 30};
}  // namespace

TEST(QualitySettings, EachChoiceSetsTheRendererTheParticlesAndTheCap) {
    struct Case {
        const char* name;
        // Only the listed keys are written. A key left out takes its default: without a frame rate
        // the cap is 60, as in the medium row.
        std::vector<std::pair<const char*, int>> stored;
        InForce expected;
    };
    const std::vector<Case> cases = {
        {"nothing stored: the look the game was made with", {}, {true, 1024, 1.0f, 1.0f, 60}},
        {"high, no limit", {{"quality", 2}, {"frame_rate", 0}}, {true, 1024, 1.0f, 1.0f, 0}},
        {"medium", {{"quality", 1}}, {true, 512, 0.8f, 0.6f, 60}},
        {"low", {{"quality", 0}, {"frame_rate", 60}}, {false, 512, 0.6f, 0.35f, 60}},
        {"battery saver over high and no limit",
         {{"quality", 2}, {"frame_rate", 0}, {"battery_saver", 1}},
         kLow},
        {"battery saver over medium and 60",
         {{"quality", 1}, {"frame_rate", 60}, {"battery_saver", 1}},
         kLow},
        {"a stored quality out of range reads as the nearest",
         {{"quality", 9}},
         {true, 1024, 1.0f, 1.0f, 60}},
    };
    for (const Case& c : cases) {
        // Each case gets its own store. If the battery saver's 1 stayed from the row before, the
        // last row would read as kLow and not as high quality with a cap of 60.
        testing_support::ScopedSettings store;
        for (const auto& [key, value] : c.stored) Prefs::SetInt(key, value);
        game::settings::ApplyQuality();
        ExpectInForce(c.expected, c.name);
    }
    RestoreDefaults();
}

// On the real settings screen: the battery saver takes over while on, leaves the player's choices stored, and
// off again, they are what plays.
TEST(QualitySettings, TheBatterySaverGivesBackThePlayersChoicesWhenSwitchedOff) {
    engine::Input::Current().Reset();
    player_test::PlayScene menu("MainMenu");
    ASSERT_TRUE(menu.loaded);
    // Medium and no limit both differ from what the saver sets, so the row expected at the end,
    // scale 0.8 and cap 0, can't be mistaken for the saver's 0.6 and 30.
    Prefs::SetInt("quality", 1);
    Prefs::SetInt("frame_rate", 0);
    menu.Step(2);
    const auto centre = [&](const std::string& path) {
        return menu.Find<engine::UiRect>(path)->ScreenRect().Center();
    };
    // The consent card is answered first, before the taps that lead to the switch.
    menu.Tap(centre("/UI/Consent/Card/No"));
    menu.Tap(centre("/UI/SettingsButton"));
    menu.Tap(centre("/UI/Settings/Card/MorePage"));
    const std::string battery = "/UI/Settings/Card/MoreRows/BatterySaver/Switch";
    ASSERT_TRUE(menu.Find(battery)->IsActiveInHierarchy());

    menu.Tap(centre(battery));
    EXPECT_EQ(Prefs::GetInt("battery_saver", -1), 1);
    ExpectInForce(kLow, "on");
    EXPECT_EQ(Prefs::GetInt("quality", -1), 1) << "the player's choice stays stored";
    // The stored limit is still 0 while the cap in force is 30, so the saver overrides the choice
    // without writing over it.
    EXPECT_EQ(Prefs::GetInt("frame_rate", -1), 0);

    menu.Tap(centre(battery));
    ExpectInForce({true, 512, 0.8f, 0.6f, 0}, "off: medium and no limit again");
    menu.Tap(centre("/UI/Settings/Card/Done"));
    engine::Input::Current().Reset();
    RestoreDefaults();
}
