// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Prefs.h"
#include "engine/scene/SceneManager.h"
#include "game/shell/MenuMusic.h"
#include "game/shell/SettingSwitch.h"
#include "game/shell/SoundStarter.h"
#include "tests/support/SceneFixture.h"

using engine::Prefs;
using game::SettingSwitch;
using testing_support::SceneFixture;

namespace {
// The menu's sound: its music with MenuMusic, and the music and sound switches.
void BuildMenuSound(engine::Scene& s) {
    engine::Node& music = s.CreateNode("Music");
    music.AddComponent<engine::AudioSource>().loop = true;
    music.AddComponent<game::MenuMusic>();
    auto& musicSwitch = s.CreateNode("MusicSwitch").AddComponent<SettingSwitch>();
    musicSwitch.key = "music_on";
    // This switch is given one source to act on, while the sound switch below is marked as master
    // and acts on the volume of everything.
    musicSwitch.music = music.GetComponent<engine::AudioSource>();
    auto& soundSwitch = s.CreateNode("SoundSwitch").AddComponent<SettingSwitch>();
    soundSwitch.key = "sound_on";
    soundSwitch.master = true;
}

struct SoundFixture : ::testing::Test {
    SceneFixture scene{BuildMenuSound};
    // The scene is already built when this body runs, and 0.5 is neither on nor off. A master
    // volume of 1 or 0 read after the first frame was therefore set by the menu.
    SoundFixture() { engine::Audio::SetMasterVolume(0.5f); }
    // The master volume is shared by the whole process, so it is put back for the tests that
    // follow.
    ~SoundFixture() override { engine::Audio::SetMasterVolume(1.0f); }
    // Finds the source anew on each call, because NextRun loads the scene again and a pointer kept
    // from before would belong to the old one.
    float MusicVolume() { return scene.Find<engine::AudioSource>("/Music")->volume; }
    // Quits the game (the store saves itself), starts it again on the same device and opens the menu.
    void NextRun() {
        // The store is closed and opened on the same directory, so what is read afterwards has
        // been through the disk. The frame at the end lets the new scene's components put the
        // settings in force.
        Prefs::Shutdown();
        Prefs::Open(scene.DataDir().Path());
        engine::SceneManager::Current()->LoadNow("Test");
        scene.Step(1);
    }
};
}  // namespace

TEST_F(SoundFixture, OnAFirstRunTheSwitchesWriteBothKeysAsOnAndEverythingPlays) {
    // Checked before any frame has run: the keys are written while the scene is being built, and
    // the volumes follow with the first frame.
    EXPECT_EQ(Prefs::GetInt("music_on", -1), 1);
    EXPECT_EQ(Prefs::GetInt("sound_on", -1), 1);
    scene.Step(1);
    EXPECT_EQ(MusicVolume(), 1.0f);
    EXPECT_EQ(engine::Audio::MasterVolume(), 1.0f);
    EXPECT_TRUE(scene.Find<SettingSwitch>("/MusicSwitch")->IsOn());
}

TEST_F(SoundFixture, MusicTurnedOffIsSilentAtOnceAndOnTheNextRunWhileSoundStaysOn) {
    scene.Step(1);
    // No frame runs between the toggle and the checks, so the key and the volume must both change
    // inside the call.
    scene.GetEngine().CallOperation("/MusicSwitch", "Toggle");
    EXPECT_EQ(Prefs::GetInt("music_on", -1), 0);
    EXPECT_EQ(MusicVolume(), 0.0f);
    NextRun();
    EXPECT_EQ(Prefs::GetInt("music_on", -1), 0);
    EXPECT_EQ(Prefs::GetInt("sound_on", -1), 1);
    EXPECT_EQ(MusicVolume(), 0.0f);
    EXPECT_EQ(engine::Audio::MasterVolume(), 1.0f);
    EXPECT_FALSE(scene.Find<SettingSwitch>("/MusicSwitch")->IsOn());
    // And back on.
    scene.GetEngine().CallOperation("/MusicSwitch", "Toggle");
    EXPECT_EQ(Prefs::GetInt("music_on", -1), 1);
    EXPECT_EQ(MusicVolume(), 1.0f);
}

TEST_F(SoundFixture, SoundTurnedOffSilencesAllSoundNowAndOnTheNextRun) {
    scene.Step(1);
    scene.GetEngine().CallOperation("/SoundSwitch", "Toggle");
    EXPECT_EQ(engine::Audio::MasterVolume(), 0.0f);
    // Raised by hand so that the silence after NextRun can come only from the stored setting and
    // not from the volume left by the toggle.
    engine::Audio::SetMasterVolume(1.0f);
    NextRun();
    EXPECT_EQ(engine::Audio::MasterVolume(), 0.0f);
    EXPECT_EQ(MusicVolume(), 1.0f);
}

// There are no switches in this scene, so a key found at the end would have been written by
// MenuMusic. Both volumes start at odd values, 0.3 and 0.2, to show that it sets them to 1 itself.
TEST(MenuMusic, ReadsMissingKeysAsOnAndWritesNothing) {
    SceneFixture scene([](engine::Scene& s) {
        engine::Node& music = s.CreateNode("Music");
        music.AddComponent<engine::AudioSource>().volume = 0.3f;
        music.AddComponent<game::MenuMusic>();
    });
    engine::Audio::SetMasterVolume(0.2f);
    scene.Step(1);
    EXPECT_EQ(scene.Find<engine::AudioSource>("/Music")->volume, 1.0f);
    EXPECT_EQ(engine::Audio::MasterVolume(), 1.0f);
    EXPECT_FALSE(Prefs::HasKey("music_on"));
    EXPECT_FALSE(Prefs::HasKey("sound_on"));
    // The test never assigns this field, so the component has to find the source on its own node.
    EXPECT_EQ(scene.Find<game::MenuMusic>("/Music")->m_audioSource.Get(), scene.Find<engine::AudioSource>("/Music"));
}

TEST(SoundStarter, FadesItsSourceFromWhereItIsToFullOverOneSecond) {
    SceneFixture scene([](engine::Scene& s) {
        engine::Node& node = s.CreateNode("Ambience");
        node.AddComponent<engine::AudioSource>().volume = 0.2f;
        node.AddComponent<game::SoundStarter>();
    });
    auto* source = scene.Find<engine::AudioSource>("/Ambience");
    scene.StepSeconds(0.5f);
    EXPECT_NEAR(source->volume, 0.6f, 0.03f);  // linear: halfway from 0.2 to 1
    // Together the two steps make 1.05 seconds, just past the end of the fade. The further half
    // second shows that the volume stays at 1 and doesn't climb on.
    scene.StepSeconds(0.55f);
    EXPECT_EQ(source->volume, 1.0f);
    scene.StepSeconds(0.5f);
    EXPECT_EQ(source->volume, 1.0f);
}
