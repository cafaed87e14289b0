// SPDX-License-Identifier: MIT
// The chase layer over the radio's suspense track: it rises while she chases the cat she has spotted, louder
// as she nears it, keeps time with the track, and falls silent once the chase is over.
#include <gtest/gtest.h>

#include <cmath>

#include "game/granny/ChaseMusic.h"
#include "tests/audio/AudioTestClips.h"
#include "tests/granny/GrannyTestScene.h"

using engine::Vec3;
using granny_test::House;
using granny_test::Layout;

namespace {
// The test house with a chase layer on its radio.
struct ChaseHouse {
    explicit ChaseHouse(Vec3 cat) : house(LayoutWith(cat)) {
        engine::Scene& scene = house.scene.GetScene();
        engine::Node& radio = *scene.Find("/Radio");
        layer = &scene.CreateNode("Chase", &radio).AddComponent<engine::AudioSource>();
        layer->clip = testing_support::ToneClip(2.0f, 0.2f, 330.0f);
        layer->loop = true;
        layer->playOnAwake = false;
        layer->bus = engine::AudioSource::Bus::Music;
        layer->volume = 0.0f;
        music = &radio.AddComponent<game::ChaseMusic>();
        music->layer = layer;
        music->follow = scene.Find("/Radio/Suspense")->GetComponent<engine::AudioSource>();
        house.HoldStill();
    }
    static Layout LayoutWith(Vec3 cat) {
        Layout layout;
        layout.cat = cat;
        layout.chaseMaxTime = 30.0f;
        return layout;
    }
    // A chase of the cat she remembers, as any noise starts once she has seen it.
    void Chase() {
        house.granny.catSpotted = true;
        house.granny.cat = &house.cat;
        house.granny.ChasePlayerCat();
    }

    House house;
    engine::AudioSource* layer = nullptr;
    game::ChaseMusic* music = nullptr;
};
}  // namespace

TEST(ChaseMusic, RisesWhileSheChasesASpottedCatAndFallsSilentWhenItEnds) {
    ChaseHouse h({0.0f, 0.0f, 9.0f});
    h.house.scene.StepSeconds(1.0f);
    EXPECT_EQ(h.music->level, 0.0f) << "no chase, no layer";
    EXPECT_FALSE(h.layer->IsPlaying());

    // An investigation is not a chase: she has not seen the cat.
    h.house.player.SetInBox(true);
    h.house.granny.CallGranny({3.0f, 0.0f, 0.0f});
    h.house.scene.StepSeconds(1.0f);
    EXPECT_EQ(h.music->level, 0.0f);
    h.house.granny.MakeGrannyNormal();
    h.house.player.SetInBox(false);

    h.Chase();
    h.house.scene.StepSeconds(0.4f);
    EXPECT_GT(h.music->level, 0.2f);
    EXPECT_TRUE(h.layer->IsPlaying());
    EXPECT_EQ(h.layer->volume, h.music->level);
    h.house.scene.StepSeconds(1.0f);
    EXPECT_GE(h.music->level, h.music->farVolume) << "a chase from across the room is heard at once";
    // The radio's own fade is its own: the suspense track comes up to full as it always did.
    EXPECT_FLOAT_EQ(h.house.scene.Find<engine::AudioSource>("/Radio/Suspense")->volume, 1.0f);
    EXPECT_FLOAT_EQ(h.house.scene.Find<engine::AudioSource>("/Radio/Casual")->volume, 0.0f);

    h.house.granny.MakeGrannyNormal();
    h.house.scene.StepSeconds(1.0f);
    EXPECT_GT(h.music->level, 0.0f) << "it falls away, not off";
    h.house.scene.StepSeconds(1.5f);
    EXPECT_EQ(h.music->level, 0.0f);
    EXPECT_FALSE(h.layer->IsPlaying());
}

TEST(ChaseMusic, IsLouderTheNearerSheComesToTheCat) {
    struct Case {
        Vec3 cat;
        float level;
    };
    // Near 2 and far 8, half-level far off.
    for (const Case c :
         {Case{{0.0f, 0.0f, 12.0f}, 0.5f}, Case{{0.0f, 0.0f, 5.0f}, 0.75f}, Case{{0.0f, 0.0f, 1.5f}, 1.0f}}) {
        ChaseHouse h(c.cat);
        h.music->riseTime = 0.01f;
        h.Chase();
        h.house.scene.Step(2);
        EXPECT_NEAR(h.music->TargetLevel(), c.level, 0.02f) << "cat at " << c.cat.z;
        EXPECT_NEAR(h.music->level, c.level, 0.05f) << "cat at " << c.cat.z;
    }
}

TEST(ChaseMusic, KeepsTimeWithTheSuspenseTrackWhenAChaseRestartsIt) {
    ChaseHouse h({0.0f, 0.0f, 9.0f});
    engine::AudioSource& suspense = *h.house.scene.Find<engine::AudioSource>("/Radio/Suspense");
    const float length = h.layer->clip->Duration();
    auto drift = [&] {
        const float d = std::fabs(h.layer->Time() - std::fmod(suspense.Time(), length));
        return std::min(d, length - d);
    };
    h.Chase();
    h.house.scene.StepSeconds(2.7f);
    EXPECT_LT(drift(), 0.03f);
    // A noise mid-chase restarts the suspense track from its start; the layer follows it there.
    h.house.granny.CallGranny({0.0f, 0.0f, 5.0f});
    h.house.scene.Step(2);
    EXPECT_LT(drift(), 0.03f);
    EXPECT_LT(suspense.Time(), 0.1f);
}
