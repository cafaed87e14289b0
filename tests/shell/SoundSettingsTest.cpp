// SPDX-License-Identifier: MIT
// The music and effects volumes on the real mixer of the shipped sandbox: the radio's songs are music, so
// the menu's music switch and the music volume reach them.
#include <gtest/gtest.h>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Input.h"
#include "engine/core/Prefs.h"
#include "game/shell/GameSettings.h"
#include "tests/player/PlayScene.h"

using engine::AudioSource;
using engine::Prefs;

namespace {
struct SandboxSound : ::testing::Test {
    SandboxSound() { engine::Audio::Open(engine::Audio::DeviceKind::Null); }
    ~SandboxSound() override {
        AudioSource::SetBusVolume(AudioSource::Bus::Music, 1.0f);
        AudioSource::SetBusVolume(AudioSource::Bus::Effects, 1.0f);
        engine::Audio::SetMasterVolume(1.0f);
    }
    // The loudest the mixer played over half a second of the house once the stored settings are applied
    // (and the device's short ramp to a new gain is over).
    float Peak(player_test::PlayScene& play) {
        game::settings::ApplySound();
        play.Step(5);
        float peak = 0.0f;
        for (int i = 0; i < 30; ++i) {
            play.Step(1);
            peak = std::max(peak, engine::Audio::LastMixPeak());
        }
        return peak;
    }
};
}  // namespace

TEST_F(SandboxSound, TheRadioFollowsTheMusicSwitchAndVolumeButNotTheEffectsVolume) {
    engine::Input::Current().Reset();
    player_test::PlayScene play;
    ASSERT_TRUE(play.loaded);
    // Only the radio is heard: every effect is turned down.
    Prefs::SetInt("effects_volume", 0);
    const float full = Peak(play);
    ASSERT_GT(full, 0.01f) << "the radio plays its calm song";
    EXPECT_FLOAT_EQ(play.Find<AudioSource>("/House/LivingRoom/Radio/Casual")->HeardVolume(), 1.0f);

    // Half the music volume: the song reaches the device at half its level.
    Prefs::SetInt("music_volume", 50);
    EXPECT_GT(Peak(play), 0.0f);
    EXPECT_FLOAT_EQ(play.Find<AudioSource>("/House/LivingRoom/Radio/Casual")->HeardVolume(), 0.5f);

    Prefs::SetInt("music_on", 0);
    EXPECT_EQ(Peak(play), 0.0f) << "the music switch silences the radio too";
    EXPECT_EQ(play.Find<AudioSource>("/House/LivingRoom/Radio/Casual")->HeardVolume(), 0.0f);

    // Music back on at full: the song is back at its level (with every effect still down).
    Prefs::SetInt("music_on", 1);
    Prefs::SetInt("music_volume", 100);
    EXPECT_GT(Peak(play), 0.01f);
    EXPECT_FLOAT_EQ(play.Find<AudioSource>("/House/LivingRoom/Radio/Casual")->HeardVolume(), 1.0f);
}
