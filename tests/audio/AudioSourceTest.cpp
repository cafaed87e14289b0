// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/AudioTween.h"
#include "engine/audio/Mix.h"
#include "engine/scene/Scene.h"
#include "tests/audio/AudioTestClips.h"
#include "tests/support/SceneFixture.h"

using engine::AudioSource;
using testing_support::SceneFixture;

namespace {
// Drives audio sources through fixed scene steps and checks both what they report (playing or not,
// place in the clip, play count) and the peak that the null device last mixed. The fixture tests
// set up a source, play it, step the scene and compare, so a change to volume or position is
// followed by a step before the peak is read. The device and the master volume are reached through
// static calls and outlive a single test, so each test has to leave them as the next expects. The
// last two tests open the silent device instead, first to compare its time line frame by frame
// with the null device's, and put the null device back at the end.
constexpr float kFrame = SceneFixture::kStep;

// A headless scene on the null device with one source of a half-second tone that does not play on its own.
class AudioSourceFixture : public ::testing::Test {
protected:
    // The scene member is already built when this runs, but the source is created only after the
    // device is open. Its playOnAwake is switched off before the first step, so each test decides
    // when playback starts.
    void SetUp() override {
        engine::Audio::Open(engine::Audio::DeviceKind::Null);
        engine::Audio::SetMasterVolume(1.0f);
        source = &scene.GetScene().CreateNode("Radio").AddComponent<AudioSource>();
        source->playOnAwake = false;
        source->clip = testing_support::ToneClip(0.5f);
    }
    // Opening a device does not reset the master volume, so a test that ends at 0.5 would
    // otherwise pass that on to whatever runs next.
    void TearDown() override { engine::Audio::SetMasterVolume(1.0f); }

    SceneFixture scene;
    // Points to the component on the "Radio" node; the fixture never deletes it, and it is good
    // only as long as the scene keeps that node.
    AudioSource* source = nullptr;
};
}  // namespace

TEST_F(AudioSourceFixture, PlaysFromTheStartAndStops) {
    EXPECT_EQ(engine::Audio::Kind(), engine::Audio::DeviceKind::Null);
    EXPECT_FALSE(source->IsPlaying());
    source->Play();
    EXPECT_TRUE(source->IsPlaying());
    // A step is a sixtieth of a second, so 15 of them put the source at 0.25 s, half way through
    // the clip.
    scene.Step(15);
    EXPECT_NEAR(source->Time(), 0.25f, 0.001f);
    source->Play();  // again: back to the start
    scene.Step(3);
    // Had the second Play gone on from where it was, this would read 18 frames (0.3 s) instead of
    // 3 (0.05 s).
    EXPECT_NEAR(source->Time(), 3 * kFrame, 0.001f);
    EXPECT_TRUE(source->IsPlaying());
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
    scene.Step(2);
    EXPECT_FALSE(source->IsPlaying());
    // A restart while playing counts as a play of its own, and Stop takes nothing off the count.
    EXPECT_EQ(source->PlayCount(), 2);
}

TEST_F(AudioSourceFixture, EndsAtTheClipsEndUnlessItLoops) {
    source->Play();
    // The clip lasts 0.5 s: 0.45 s is still inside it, and the further 0.1 s makes 0.55 s, past
    // its end.
    scene.StepSeconds(0.45f);
    EXPECT_TRUE(source->IsPlaying());
    scene.StepSeconds(0.1f);
    EXPECT_FALSE(source->IsPlaying());

    source->loop = true;
    // The source ran out above, so Play has to start it afresh. Two full rounds take 1.0 s of the
    // 1.2 s, which leaves 0.2 s.
    source->Play();
    scene.StepSeconds(1.2f);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_NEAR(source->Time(), 0.2f, 0.002f);  // 1.2 s into a 0.5 s loop
}

TEST_F(AudioSourceFixture, PitchRunsThroughTheClipFaster) {
    source->pitch = 2.0f;
    source->Play();
    // Place in the clip is elapsed time times pitch: 0.2 s * 2 = 0.4 s. The next 0.1 s would reach
    // 0.6 s, so the clip ends although only 0.3 s have passed.
    scene.StepSeconds(0.2f);
    EXPECT_NEAR(source->Time(), 0.4f, 0.003f);
    scene.StepSeconds(0.1f);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceFixture, SettingTheTimeJumpsThere) {
    source->Play();
    // The order matters: a place set before Play is forgotten. From 0.4 s, three frames lead to
    // 0.45 s and another 0.1 s runs over the end.
    source->SetTime(0.4f);
    scene.Step(3);
    EXPECT_NEAR(source->Time(), 0.4f + 3 * kFrame, 0.002f);
    scene.StepSeconds(0.1f);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceFixture, PlaysOnAwakeWhenItBecomesLiveAndStopsWhenDisabled) {
    engine::Node& node = scene.GetScene().CreateNode("Music");
    // The node is put to sleep before the source is added, so that the clip can be set before
    // playOnAwake takes effect. The source keeps its default playOnAwake, which this test relies
    // on being true.
    node.SetActive(false);
    auto& music = node.AddComponent<AudioSource>();
    music.clip = testing_support::ToneClip(2.0f);
    EXPECT_FALSE(music.IsPlaying());
    node.SetActive(true);
    EXPECT_TRUE(music.IsPlaying());
    scene.Step(10);
    music.SetEnabled(false);
    EXPECT_FALSE(music.IsPlaying());
    music.SetEnabled(true);
    EXPECT_TRUE(music.IsPlaying());
    // Enabling starts the clip over instead of resuming it: one frame in, not eleven.
    scene.Step(1);
    EXPECT_NEAR(music.Time(), kFrame, 0.001f);
    EXPECT_EQ(music.PlayCount(), 2);
}

TEST_F(AudioSourceFixture, VolumeAndMasterVolumeReachTheMix) {
    source->loop = true;
    source->Play();
    scene.Step(2);
    const float full = engine::Audio::LastMixPeak();
    // The later checks are fractions of this peak, so the test stops here if the tone is not in
    // the mix; with a peak of zero they would prove nothing.
    ASSERT_GT(full, 0.3f);
    source->volume = 0.25f;
    scene.Step(2);
    EXPECT_NEAR(engine::Audio::LastMixPeak(), full * 0.25f, full * 0.02f);

    // Muting works on the mix alone: the peak must be exactly zero while the source still counts
    // as playing.
    engine::Audio::SetMasterVolume(0.0f);
    scene.Step(2);
    EXPECT_EQ(engine::Audio::LastMixPeak(), 0.0f);
    EXPECT_TRUE(source->IsPlaying());
    engine::Audio::SetMasterVolume(2.0f);  // clamped
    EXPECT_EQ(engine::Audio::MasterVolume(), 1.0f);
    // The master volume belongs to the listener, not to a device: a new device keeps it.
    engine::Audio::SetMasterVolume(0.5f);
    engine::Audio::Open(engine::Audio::DeviceKind::Null);
    EXPECT_EQ(engine::Audio::MasterVolume(), 0.5f);
}

TEST_F(AudioSourceFixture, VolumeTweenFadesLinearlyAndTheTrackPlaysOnSilent) {
    source->loop = true;
    source->Play();
    bool done = false;
    // The fade runs from the current volume of 1 to 0 over one second, so half way it stands at
    // 0.5; the tolerance of 0.02 is a little over one frame's change (1/60). The callback holds a
    // reference to the local flag, which has to live until the tween completes.
    engine::tween::Volume(*source, 0.0f, 1.0f).OnComplete([&] { done = true; });
    scene.StepSeconds(0.5f);
    EXPECT_NEAR(source->volume, 0.5f, 0.02f);
    scene.StepSeconds(0.6f);
    EXPECT_TRUE(done);
    // An exact comparison, because a finished tween must land on its target and not merely near
    // it.
    EXPECT_EQ(source->volume, 0.0f);
    EXPECT_TRUE(source->IsPlaying());
    scene.Step(1);
    EXPECT_EQ(engine::Audio::LastMixPeak(), 0.0f);

    // Starts from the 0 that the last fade left behind; 0.4 s is enough for a 0.3 s tween to
    // finish.
    engine::tween::Volume(*source, 1.0f, 0.3f);
    scene.StepSeconds(0.4f);
    EXPECT_EQ(source->volume, 1.0f);
    EXPECT_GT(engine::Audio::LastMixPeak(), 0.3f);
}

TEST_F(AudioSourceFixture, ThreeDSourcesFadeWithDistanceFromTheListener) {
    engine::Node& ears = scene.GetScene().CreateNode("Camera");
    ears.AddComponent<engine::AudioListener>();
    source->loop = true;
    source->spatialBlend = AudioSource::SpatialBlend::ThreeD;
    source->minDistance = 1.0f;
    // The listener sits at the origin, so the source is one unit away, exactly its minDistance,
    // where it is heard at full level. That makes this peak the reference for the rest of the
    // test.
    source->GetNode().GetTransform().SetPosition({0.0f, 0.0f, 1.0f});
    source->Play();
    scene.Step(2);
    const float near = engine::Audio::LastMixPeak();
    ASSERT_GT(near, 0.1f);

    // Ten units away the inverse-distance law leaves a tenth.
    source->GetNode().GetTransform().SetPosition({0.0f, 0.0f, 10.0f});
    scene.Step(2);
    EXPECT_NEAR(engine::Audio::LastMixPeak(), near * 0.1f, near * 0.02f);

    // The listener follows its node: walking up to the source makes it loud again.
    ears.GetTransform().SetPosition({0.0f, 0.0f, 9.0f});
    // The listener at 9 and the source at 10 are one unit apart again, so the first peak should
    // come back.
    scene.Step(2);
    EXPECT_NEAR(engine::Audio::LastMixPeak(), near, near * 0.02f);

    // A flat source ignores where it is.
    source->spatialBlend = AudioSource::SpatialBlend::TwoD;
    source->GetNode().GetTransform().SetPosition({0.0f, 0.0f, 100.0f});
    scene.Step(2);
    EXPECT_GT(engine::Audio::LastMixPeak(), near * 0.9f);
}

TEST_F(AudioSourceFixture, OneShotAtAPointPlaysThereAndGoesWhenItEnds) {
    const auto clip = testing_support::ToneClip(0.3f);
    AudioSource* shot = engine::Audio::PlayClipAtPoint(scene.GetScene(), clip, {3.0f, 0.5f, 4.0f}, 0.7f);
    ASSERT_NE(shot, nullptr);
    EXPECT_TRUE(shot->IsPlaying());
    EXPECT_EQ(shot->spatialBlend, AudioSource::SpatialBlend::ThreeD);
    EXPECT_EQ(shot->volume, 0.7f);
    EXPECT_EQ(shot->GetNode().GetTransform().Position(), engine::Vec3(3.0f, 0.5f, 4.0f));
    EXPECT_NE(scene.Find("/One shot audio"), nullptr);
    // The clip lasts 0.3 s, so the node is still there at 0.25 s and gone by 0.35 s. The shot
    // pointer must not be used after that, which is why the checks go through Find.
    scene.StepSeconds(0.25f);
    EXPECT_NE(scene.Find("/One shot audio"), nullptr);
    scene.StepSeconds(0.1f);
    EXPECT_EQ(scene.Find("/One shot audio"), nullptr);

    // Without a clip no source is returned and no node is left behind in the scene.
    EXPECT_EQ(engine::Audio::PlayClipAtPoint(scene.GetScene(), nullptr, {0.0f, 0.0f, 0.0f}), nullptr);
    EXPECT_EQ(scene.Find("/One shot audio"), nullptr);
}

TEST_F(AudioSourceFixture, ASourceWithoutAClipIsSilentAndStopped) {
    source->clip = nullptr;
    source->Play();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(source->Time(), 0.0f);
    scene.Step(1);
    EXPECT_EQ(engine::Audio::LastMixPeak(), 0.0f);
}

// A clip of silence that asks the music to give way by `duckDb`: what is left in the mix is the music alone.
std::shared_ptr<engine::SoundClip> SilentDuckingClip(float seconds, float duckDb, float minDistance = 1.0f) {
    const std::vector<float> silence(static_cast<std::size_t>(seconds * 44100.0f), 0.0f);
    // The clip does not loop, so a one-shot made from it ends and its request to duck ends with
    // it. minDistance decides how far away that request still counts in full.
    return std::make_shared<engine::SoundClip>("tests/duck", silence, 44100, false,
                                               engine::SoundMix{duckDb, minDistance});
}

TEST_F(AudioSourceFixture, TheMusicGivesWayUnderASoundThatAsksAndComesBackAfterIt) {
    scene.GetScene().CreateNode("Camera").AddComponent<engine::AudioListener>();
    // Only the source on the music bus is expected to duck; the effect below stays on its default
    // bus for comparison.
    source->bus = AudioSource::Bus::Music;
    source->loop = true;
    source->Play();
    scene.Step(2);
    const float music = engine::Audio::LastMixPeak();
    ASSERT_GT(music, 0.3f);
    AudioSource& effect = scene.GetScene().CreateNode("Effect").AddComponent<AudioSource>();
    effect.playOnAwake = false;
    effect.loop = true;
    effect.clip = testing_support::ToneClip(0.5f, 0.1f);

    // A crash at the listener's ear: the music drops by the full 10 dB within a tenth of a second.
    engine::Audio::PlayClipAtPoint(scene.GetScene(), SilentDuckingClip(0.6f, 10.0f), {0.0f, 0.0f, 0.0f});
    scene.StepSeconds(0.1f);
    auto& system = scene.GetScene().System<engine::AudioSystem>();
    EXPECT_NEAR(system.MusicDuckDb(), 10.0f, 0.01f);
    // HeardVolume includes the ducking while volume does not, so a fade can move volume without
    // the two overwriting each other.
    EXPECT_NEAR(source->HeardVolume(), engine::mix::DbToGain(-10.0f), 0.001f);
    EXPECT_NEAR(engine::Audio::LastMixPeak(), music * engine::mix::DbToGain(-10.0f), music * 0.03f);
    EXPECT_EQ(source->volume, 1.0f) << "ducking leaves the fades' volume alone";
    effect.Play();
    scene.Step(1);
    EXPECT_EQ(effect.HeardVolume(), 1.0f) << "effects never give way";
    effect.Stop();

    // Once it has ended the music comes back over a second, not at once.
    scene.StepSeconds(0.6f);
    EXPECT_GT(system.MusicDuckDb(), 2.0f);
    scene.StepSeconds(0.8f);
    EXPECT_EQ(system.MusicDuckDb(), 0.0f);
    EXPECT_NEAR(engine::Audio::LastMixPeak(), music, music * 0.02f);

    // The same crash across the house is heard at a tenth of its level, and the music hardly gives way.
    engine::Audio::PlayClipAtPoint(scene.GetScene(), SilentDuckingClip(0.6f, 10.0f), {0.0f, 0.0f, 10.0f});
    scene.StepSeconds(0.2f);
    // Ten units away with a minDistance of 1 the crash counts for a tenth, and 10 dB * 0.1 = 1 dB.
    EXPECT_NEAR(system.MusicDuckDb(), 1.0f, 0.01f);
}

TEST_F(AudioSourceFixture, AOneShotKeepsItsFullLevelUpToItsClipsMinimumDistance) {
    scene.GetScene().CreateNode("Camera").AddComponent<engine::AudioListener>();
    // Plays one tone at the given distance and returns its peak. The 0.6 s at the end outlast the
    // 0.5 s tone, so one measurement cannot add to the next.
    auto measure = [&](float minDistance, float distance) {
        // A copy, since the clip that owns these samples is gone at the end of the statement.
        const std::vector<float> tone = testing_support::ToneClip(0.5f)->Samples();
        const auto clip = std::make_shared<engine::SoundClip>("tests/far", tone, 44100, false,
                                                              engine::SoundMix{0.0f, minDistance});
        AudioSource* shot = engine::Audio::PlayClipAtPoint(scene.GetScene(), clip, {0.0f, 0.0f, distance});
        EXPECT_EQ(shot->minDistance, minDistance);
        scene.Step(2);
        const float peak = engine::Audio::LastMixPeak();
        scene.StepSeconds(0.6f);
        return peak;
    };
    const float near = measure(1.0f, 1.0f);
    ASSERT_GT(near, 0.1f);
    // The device follows the same law the level tools compute with.
    EXPECT_NEAR(measure(1.0f, 4.0f), near * engine::mix::DistanceGain(1.0f, 50.0f, 4.0f), near * 0.02f);
    EXPECT_NEAR(measure(4.0f, 4.0f), near, near * 0.02f);
    EXPECT_NEAR(measure(2.0f, 8.0f), near * 0.25f, near * 0.02f);
}

// The silent device (runs where nothing is heard) must keep the null device's time line exactly: the game
// reads whether a sound still plays and where it is (one-shots go, music moves on), and a headless run must
// play out as a heard one. Each case is a script of what the game does to a source on given frames; both
// devices run it and must agree on every frame.
namespace {
// Each script runs once per device, so it may depend only on the source and the frame number and
// must keep no state between runs.
struct TimelineCase {
    const char* name;
    std::function<void(AudioSource&, int frame)> script;  // called before each frame is stepped
};

struct TimelinePoint {
    bool playing;
    float time;
};

// Opens the device before building a fresh scene, so nothing carries over from an earlier run, and
// leaves that device open on return. Point 0 is taken after the first step, not before it.
std::vector<TimelinePoint> RunTimeline(engine::Audio::DeviceKind kind, const TimelineCase& c, int frames) {
    engine::Audio::Open(kind);
    SceneFixture scene;
    auto& source = scene.GetScene().CreateNode("Radio").AddComponent<AudioSource>();
    source.playOnAwake = false;
    source.clip = testing_support::ToneClip(0.5f);
    std::vector<TimelinePoint> points;
    for (int frame = 0; frame < frames; ++frame) {
        c.script(source, frame);
        scene.Step(1);
        points.push_back({source.IsPlaying(), source.Time()});
    }
    return points;
}
}  // namespace

TEST(SilentDevice, KeepsTheNullDevicesTimeLine) {
    const auto tone = testing_support::ToneClip(0.25f);
    const TimelineCase cases[] = {
        {"played once, past its end",
         [](AudioSource& s, int f) {
             if (f == 2) s.Play();
         }},
        {"looped",
         [](AudioSource& s, int f) {
             s.loop = true;
             if (f == 0) s.Play();
         }},
        {"at twice the pitch, then half",
         [](AudioSource& s, int f) {
             // Ten frames at double speed cover a third of a second of the clip; the remaining
             // sixth takes 20 frames at half speed, so the end comes near frame 30.
             s.pitch = f < 10 ? 2.0f : 0.5f;
             if (f == 0) s.Play();
         }},
        {"played again while playing",
         [](AudioSource& s, int f) {
             if (f == 0 || f == 20) s.Play();
         }},
        {"stopped, then played",
         [](AudioSource& s, int f) {
             if (f == 0 || f == 15) s.Play();
             if (f == 10) s.Stop();
         }},
        {"sent to a place in the clip",
         [](AudioSource& s, int f) {
             if (f == 0) s.Play();
             if (f == 5) s.SetTime(0.3f);
         }},
        {"sent past the end (refused)",
         [](AudioSource& s, int f) {
             if (f == 0) s.Play();
             if (f == 5) s.SetTime(0.9f);
         }},
        {"a place set while stopped is forgotten",
         [](AudioSource& s, int f) {
             if (f == 0) s.SetTime(0.3f);
             if (f == 1) s.Play();
         }},
        {"its clip changed while playing",
         [tone](AudioSource& s, int f) {
             if (f == 0) s.Play();
             // From frame 5 to 8 the source holds a new clip without a new Play, and the devices
             // must agree on that stretch too.
             if (f == 5) s.clip = tone;
             if (f == 8) s.Play();
         }},
        {"no clip",
         [](AudioSource& s, int f) {
             s.clip = nullptr;
             if (f == 0) s.Play();
         }},
    };
    constexpr int kFrames = 75;  // 1.25 s: past the end of every clip, twice round a loop
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto heard = RunTimeline(engine::Audio::DeviceKind::Null, c, kFrames);
        const auto silent = RunTimeline(engine::Audio::DeviceKind::Silent, c, kFrames);
        // The silent run has to come second: its device is still open here, which shows that the
        // two time lines did not come from the same kind of device.
        EXPECT_EQ(engine::Audio::Kind(), engine::Audio::DeviceKind::Silent);
        for (int f = 0; f < kFrames; ++f) {
            SCOPED_TRACE("frame " + std::to_string(f));
            EXPECT_EQ(silent[f].playing, heard[f].playing);
            // The tolerance is far below a frame (about 0.0167 s), so a device lagging by a single
            // frame fails.
            EXPECT_NEAR(silent[f].time, heard[f].time, 0.002f);
        }
    }
    engine::Audio::Open(engine::Audio::DeviceKind::Null);
}

TEST(SilentDevice, MixesNothingButHearsFromTheListener) {
    engine::Audio::Open(engine::Audio::DeviceKind::Silent);
    {
        // The inner block destroys the scene and its sources before the device is replaced below.
        SceneFixture scene;
        engine::Node& ears = scene.GetScene().CreateNode("Camera");
        ears.AddComponent<engine::AudioListener>();
        ears.GetTransform().SetPosition({1.0f, 2.0f, 3.0f});
        auto& source = scene.GetScene().CreateNode("Radio").AddComponent<AudioSource>();
        source.clip = testing_support::ToneClip(0.5f);
        source.loop = true;
        source.Play();
        scene.Step(2);
        EXPECT_TRUE(source.IsPlaying());
        EXPECT_EQ(engine::Audio::LastMixPeak(), 0.0f);
        // The listener's place is kept up to date even though nothing is mixed.
        EXPECT_EQ(engine::Audio::Listener().position, engine::Vec3(1.0f, 2.0f, 3.0f));
        // A one-shot goes when it ends, as anywhere.
        engine::Audio::PlayClipAtPoint(scene.GetScene(), testing_support::ToneClip(0.1f), {0, 0, 0});
        scene.StepSeconds(0.15f);
        EXPECT_EQ(scene.Find("/One shot audio"), nullptr);
    }
    engine::Audio::Open(engine::Audio::DeviceKind::Null);
}
