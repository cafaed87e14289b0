// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "app/Register.h"
#include "engine/core/Paths.h"
#include "engine/render/ParticleBillboard.h"
#include "engine/render/ParticleEmitter.h"
#include "tests/support/SceneFixture.h"

using engine::Vec3;

namespace {
std::shared_ptr<engine::ParticlePreset> Preset() {
    auto p = std::make_shared<engine::ParticlePreset>();
    p->duration = 1.0f;
    p->bursts = {{0.0f, 10}, {0.5f, 5}};
    p->startLifetime = {0.4f, 0.4f};
    p->startSpeed = {2.0f, 2.0f};
    p->angle = 0.0f;
    p->radius = 0.0f;
    return p;
}

class ParticleEmitterTest : public ::testing::Test {
protected:
    std::shared_ptr<engine::ParticlePreset> preset = Preset();
    testing_support::SceneFixture scene{[this](engine::Scene& s) {
        engine::Node& node = s.CreateNode("Effect");
        node.GetTransform().SetPosition({1.0f, 2.0f, 3.0f});
        node.AddComponent<engine::ParticleEmitter>().preset = preset;
    }};
    engine::ParticleEmitter& Emitter() { return *scene.Find<engine::ParticleEmitter>("/Effect"); }
};
}  // namespace

TEST_F(ParticleEmitterTest, BurstsLeaveAtTheirTimesAndTheEffectEndsWhenTheLastParticleDies) {
    scene.Step();
    EXPECT_FALSE(Emitter().IsPlaying());
    EXPECT_EQ(Emitter().ParticleCount(), 0);
    Emitter().Play();
    EXPECT_TRUE(Emitter().IsPlaying());
    EXPECT_EQ(Emitter().ParticleCount(), 10);  // the burst at 0 leaves at once
    scene.StepSeconds(0.3f);
    EXPECT_EQ(Emitter().ParticleCount(), 10);
    scene.StepSeconds(0.25f);  // past 0.5: the second burst; the first (0.4 s lives) is gone
    EXPECT_EQ(Emitter().ParticleCount(), 5);
    scene.StepSeconds(0.5f);
    EXPECT_EQ(Emitter().ParticleCount(), 0);
    EXPECT_FALSE(Emitter().IsPlaying());
}

TEST_F(ParticleEmitterTest, ParticlesFlyAlongTheEmittersUpAxisAndFallUnderGravity) {
    preset->gravity = 1.0f;
    Emitter().GetTransform().SetRotation(engine::EulerDegrees(0.0f, 0.0f, -90.0f));  // up turned to +x
    Emitter().Play();
    scene.StepSeconds(0.2f);
    ASSERT_GT(Emitter().ParticleCount(), 0);
    for (const engine::Particle& p : Emitter().Particles()) {
        const Vec3 at = Emitter().WorldPosition(p);
        EXPECT_GT(at.x, 1.3f);
        EXPECT_LT(at.y, 2.0f - 0.1f);  // 0.5 * 9.81 * 0.2^2 = 0.196 below the start
        EXPECT_NEAR(at.z, 3.0f, 1e-3f);
    }
}

TEST_F(ParticleEmitterTest, StopEndsEmissionAtOnceAndTheFlyingParticlesLiveOn) {
    preset->looping = true;
    preset->rateOverTime = 50.0f;
    Emitter().Play();
    scene.StepSeconds(0.2f);
    const int flying = Emitter().ParticleCount();
    ASSERT_GT(flying, 10);
    Emitter().Stop();
    EXPECT_FALSE(Emitter().IsPlaying());
    scene.Step();
    EXPECT_LE(Emitter().ParticleCount(), flying);
    EXPECT_TRUE(Emitter().IsAlive());
    scene.StepSeconds(0.5f);
    EXPECT_FALSE(Emitter().IsAlive());
}

TEST_F(ParticleEmitterTest, ALoopingRateKeepsAStableCountUnderTheMaximum) {
    preset->looping = true;
    preset->bursts.clear();
    preset->rateOverTime = 100.0f;
    preset->startLifetime = {0.5f, 0.5f};
    preset->maxParticles = 30;
    Emitter().Play();
    scene.StepSeconds(3.0f);
    EXPECT_TRUE(Emitter().IsPlaying());
    EXPECT_EQ(Emitter().ParticleCount(), 30);
    preset->maxParticles = 100;
    scene.StepSeconds(2.0f);
    // 100 a second, each living half a second.
    EXPECT_NEAR(Emitter().ParticleCount(), 50, 3);
}

TEST(ParticlePresets, EveryPresetInContentLoads) {
    app::RegisterAllComponents();
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(engine::Paths::ContentDir() / "particles")) {
        if (entry.path().extension() != ".json") continue;
        std::string error;
        EXPECT_TRUE(
            engine::Assets::Get<engine::ParticlePreset>("particles/" + entry.path().stem().string(), error))
            << error;
        ++count;
    }
    EXPECT_GE(count, 6);
}

TEST(ParticlePresets, BadContentNamesThePlace) {
    app::RegisterAllComponents();
    engine::AssetSource source;
    source.file = "content/particles/test.json";
    source.text =
        R"({"sprite": "Star", "startSpeed": [3, 1], "bursts": [{"time": 0, "count": -1}], "stretch": -0.1})";
    std::string error;
    EXPECT_FALSE(engine::LoadParticlePreset(source, error));
    EXPECT_NE(error.find("test.json:/sprite: expected one of"), std::string::npos) << error;
    EXPECT_NE(error.find("test.json:/startSpeed: expected [min, max]"), std::string::npos) << error;
    EXPECT_NE(error.find("test.json:/bursts/0/count:"), std::string::npos) << error;
    EXPECT_NE(error.find("test.json:/stretch:"), std::string::npos) << error;
}

TEST(ParticleEmitterSeed, AnEffectLooksTheSameHoweverMuchOfTheSceneComesBeforeIt) {
    // Its spray is its own: adding a wall or a collider elsewhere in the level must not reshuffle the sparks.
    auto preset = Preset();
    preset->angle = 30.0f;
    preset->radius = 0.2f;
    preset->startSpeed = {1.0f, 3.0f};
    auto spray = [&](int nodesBefore, const char* name) {
        testing_support::SceneFixture scene{[&](engine::Scene& s) {
            for (int i = 0; i < nodesBefore; ++i)
                s.CreateNode("Wall" + std::to_string(i)).AddComponent<engine::ParticleEmitter>();
            s.CreateNode(name).AddComponent<engine::ParticleEmitter>().preset = preset;
        }};
        auto& emitter = *scene.Find<engine::ParticleEmitter>(std::string("/") + name);
        emitter.Play();
        scene.StepSeconds(0.2f);
        std::vector<Vec3> at;
        for (const engine::Particle& p : emitter.Particles()) at.push_back(emitter.WorldPosition(p));
        return at;
    };
    const std::vector<Vec3> alone = spray(0, "Effect");
    ASSERT_EQ(alone.size(), 10u);
    EXPECT_EQ(spray(3, "Effect"), alone);
    EXPECT_NE(spray(0, "OtherEffect"), alone) << "two effects do not spray alike";
}

// A particle's quad, seen by a camera at the origin looking along +z (right +x, up +y). A stretched preset
// draws a moving particle as a streak along its motion on the screen, its head on the particle; still, or
// moving along the line of sight, it stays square, and without stretch it is square however fast it flies.
TEST(ParticleBillboards, AStretchedParticleIsLongAlongItsScreenMotionAndAStillOneStaysSquare) {
    struct Case {
        const char* name;
        float stretch;  // seconds
        Vec3 velocity;  // world units a second
        float length;   // expected half-length along the motion, or the half-size when square
        Vec3 along;     // expected axis of the length (unit), none when square
    };
    constexpr float kHalf = 0.02f;  // a 4 cm particle
    const Case cases[] = {
        {"still, stretched", 0.05f, {0.0f, 0.0f, 0.0f}, kHalf, {}},
        {"across the screen", 0.05f, {2.0f, 0.0f, 0.0f}, kHalf + 0.05f, {1.0f, 0.0f, 0.0f}},
        {"falling", 0.05f, {0.0f, -3.0f, 0.0f}, kHalf + 0.075f, {0.0f, -1.0f, 0.0f}},
        {"at the camera", 0.05f, {0.0f, 0.0f, -4.0f}, kHalf, {}},
        {"away and across: only the part across the sight",
         0.05f,
         {2.0f, 0.0f, 5.0f},
         kHalf + 0.05f,
         {1.0f, 0.0f, 0.0f}},
        {"fast, not stretched", 0.0f, {6.0f, 0.0f, 0.0f}, kHalf, {}},
    };
    const engine::BillboardView view{{0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}};
    const Vec3 at{0.0f, 0.0f, 2.0f};
    for (const Case& c : cases) {
        engine::ParticlePreset preset;
        preset.stretch = c.stretch;
        engine::Particle particle;
        particle.size = 2.0f * kHalf;
        particle.rotation = 30.0f;
        const engine::ParticleBillboard quad = engine::BillboardFor(preset, particle, at, c.velocity, view);
        const float lengthY = glm::length(quad.axisY);
        const float lengthX = glm::length(quad.axisX);
        EXPECT_NEAR(lengthX, kHalf, 1e-5f) << c.name << ": as wide as the particle";
        EXPECT_NEAR(lengthY, c.length, 1e-5f) << c.name;
        // The quad faces the camera: both axes lie across the line of sight.
        EXPECT_NEAR(quad.axisX.z, 0.0f, 1e-5f) << c.name;
        EXPECT_NEAR(quad.axisY.z, 0.0f, 1e-5f) << c.name;
        if (glm::length(c.along) == 0.0f) {
            EXPECT_NEAR(glm::distance(quad.centre, at), 0.0f, 1e-6f)
                << c.name << ": square round the particle";
            continue;
        }
        EXPECT_NEAR(glm::dot(quad.axisY / lengthY, c.along), 1.0f, 1e-5f) << c.name << ": along the motion";
        EXPECT_NEAR(glm::dot(quad.axisX, quad.axisY), 0.0f, 1e-7f) << c.name;
        // The head is half the particle's size ahead of it; the tail trails behind.
        EXPECT_NEAR(glm::distance(quad.centre + quad.axisY, at + c.along * kHalf), 0.0f, 1e-5f) << c.name;
    }
}

TEST(ParticleBillboards, TheTelevisionsSparksAreDrawnAsStreaks) {
    app::RegisterAllComponents();
    std::string error;
    const auto sparks = engine::Assets::Get<engine::ParticlePreset>("particles/tv_sparks", error);
    ASSERT_TRUE(sparks) << error;
    const engine::BillboardView view{{0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}};
    engine::Particle spark;
    spark.size = sparks->startSize.x;
    // The slowest spark, flying across the view, is drawn at least three times as long as it is wide.
    const engine::ParticleBillboard quad =
        engine::BillboardFor(*sparks, spark, {0.0f, 0.0f, 2.0f}, {sparks->startSpeed.x, 0.0f, 0.0f}, view);
    EXPECT_GT(glm::length(quad.axisY), 3.0f * glm::length(quad.axisX));
}
