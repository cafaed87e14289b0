// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "engine/render/ParticleEmitter.h"
#include "game/objects/CatLitterBox.h"
#include "tests/objects/ObjectsTestScene.h"
#include "tests/support/RecordingAnalytics.h"
#include "tests/support/SceneFixture.h"

using namespace objects_test;
using testing_support::RecordingAnalytics;
using testing_support::RecordingGranny;
using testing_support::SceneFixture;

namespace {
// Pushes a litter box in a small scene and checks that a push moves it, sprays litter, plays its
// sound, calls the granny and writes its reports. The cases vary whether the box is in sandbox
// mode and whether a rival is present: a rival is suspended once per push outside the sandbox and
// not at all within it. BuildBathroom turns a case into a scene, and the recorders keep what the
// box does to the others.
struct LitterCase {
    bool sandbox;
    bool withRival;
};
class LitterBoxPush : public ::testing::TestWithParam<LitterCase> {};

void BuildBathroom(engine::Scene& s, const LitterCase& c) {
    AddFloor(s);
    AddGranny(s);
    if (c.withRival) s.CreateNode("Rival").AddComponent<RecordingRival>();
    // The box is 0.2 high around 0.1, so it starts with its underside at height 0.
    engine::Node& box = AddBox(s, "LitterBox", {2.0f, 0.1f, 1.0f}, {0.5f, 0.2f, 0.4f}, 1.0f);
    auto& sound = box.AddComponent<engine::AudioSource>();
    sound.clip = LongClip();
    // Keeps the sound silent at the start, so PlayCount counts pushes and nothing else.
    sound.playOnAwake = false;
    auto& litter = box.AddComponent<game::CatLitterBox>();
    litter.pushForce = {1.5f, 0.0f, 0.0f};
    litter.sandbox = c.sandbox;
    engine::Node& spray = s.CreateNode("Litter", &box);
    std::string error;
    spray.AddComponent<engine::ParticleEmitter>().preset = engine::Assets::Get<engine::ParticlePreset>("particles/litter", error);
    litter._particles = spray.GetComponent<engine::ParticleEmitter>();
}
}  // namespace

TEST_P(LitterBoxPush, EveryPushSpraysCallsTheGrannyAndReportsUnderTwoKeys) {
    const LitterCase c = GetParam();
    RecordingAnalytics analytics;
    SceneFixture scene([&](engine::Scene& s) { BuildBathroom(s, c); });
    auto* box = scene.Find<game::CatLitterBox>("/LitterBox");
    scene.Step(2);
    box->ActWithObject();
    EXPECT_TRUE(box->activated);
    scene.Step(2);
    EXPECT_GT(scene.Find<engine::RigidBody>("/LitterBox")->Velocity().x, 1.0f);
    EXPECT_TRUE(scene.Find<engine::ParticleEmitter>("/LitterBox/Litter")->IsPlaying());
    // Gives the box time to slide, so that the second push happens somewhere else and its call to
    // the granny differs.
    scene.StepSeconds(1.0f);
    box->ActWithObject();  // again, activated or not: the whole mischief again
    scene.Step(2);

    EXPECT_EQ(scene.Find<engine::AudioSource>("/LitterBox")->PlayCount(), 2);
    auto* granny = scene.Find<RecordingGranny>("/Granny");
    // Fatal on failure, because the next line indexes the first two calls.
    ASSERT_EQ(granny->Count("CallGranny"), 2);
    EXPECT_NE(granny->calls[0], granny->calls[1]);  // each time where the box stands now
    const std::vector<std::string> once = {"1 custom ActionObject LitterBox=LitterBox",
                                           "2 event ActionObject CatLitterBox=CatLitterBox", "2 send"};
    std::vector<std::string> twice = once;
    // The expected record is one push's three lines twice over, six in order, with nothing between
    // them.
    twice.insert(twice.end(), once.begin(), once.end());
    EXPECT_EQ(analytics.lines, twice);
    if (c.withRival) {
        // Two pushes give two suspensions outside the sandbox and none in it.
        EXPECT_EQ(scene.Find<RecordingRival>("/Rival")->suspends.size(), c.sandbox ? 0u : 2u);
    }
}

INSTANTIATE_TEST_SUITE_P(CatLitterBox, LitterBoxPush,
                         ::testing::Values(LitterCase{false, true}, LitterCase{true, true}, LitterCase{false, false}));

TEST(CatLitterBox, AHiddenRivalIsNotTold) {
    SceneFixture scene([](engine::Scene& s) { BuildBathroom(s, {false, true}); });
    scene.Step(1);
    // The rival still exists but is inactive, which must be enough to leave it out, while the
    // granny is called as usual.
    scene.Find("/Rival")->SetActive(false);  // a cut scene hid it
    scene.Find<game::CatLitterBox>("/LitterBox")->ActWithObject();
    EXPECT_TRUE(scene.Find("/Rival")->GetComponent<RecordingRival>()->suspends.empty());
    EXPECT_EQ(scene.Find<RecordingGranny>("/Granny")->Count("CallGranny"), 1);
}
