// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEmitter.h"
#include "game/objects/FridgeDoor.h"
#include "game/objects/GasFlame.h"
#include "game/objects/Pan.h"
#include "game/objects/Sausage.h"
#include "game/objects/Sausages.h"
#include "tests/objects/ObjectsTestScene.h"
#include "tests/support/RecordingAnalytics.h"
#include "tests/support/SceneFixture.h"

using namespace objects_test;
using game::CatPlayer;
using testing_support::RecordingAnalytics;
using testing_support::RecordingGranny;
using testing_support::SceneFixture;

namespace {

// Tests the gas burner, pan, fridge door and sausages in small scenes built by hand, where the
// references between the objects are set in code. Objects are driven by calling ActWithObject
// directly, which works whether or not the object is on offer, so the tests can also make acts
// that should have no effect. Some results are there as soon as the call returns, while others,
// such as activated on the pan, are read after a Step. The granny and the analytics are recorders
// whose counts grow through a test.
const engine::Color kFried{0.8f, 0.55f, 0.2f, 1.0f};
const engine::Color kGlow{0.5f, 0.25f, 0.05f, 1.0f};

// A stove with its burner and pan, the cat, and two fish lying about for the cat to catch.
void BuildKitchen(engine::Scene& s) {
    // The granny records the calls made to her, which is how the tests see that a meal was
    // noticed.
    AddGranny(s);
    AddCat(s);
    engine::Node& stove = s.CreateNode("Stove");
    engine::Node& burner = s.CreateNode("Burner", &stove);
    auto& gas = burner.AddComponent<game::GasFlame>();
    engine::Node& flame = s.CreateNode("Flame", &burner);
    std::string error;
    flame.AddComponent<engine::ParticleEmitter>().preset =
        engine::Assets::Get<engine::ParticlePreset>("particles/gas_flame", error);
    // The burner reaches its flame through this reference, and the pan reaches the burner through
    // gasFlame below; both are set here because the scene is built in code.
    gas.flame = flame.GetComponent<engine::ParticleEmitter>();
    engine::Node& panNode = s.CreateNode("Pan", &stove);
    panNode.GetTransform().SetPosition({0.0f, 0.9f, 0.0f});
    auto& pan = panNode.AddComponent<game::Pan>();
    pan.gasFlame = &gas;
    pan.fryedFishColor = kFried;
    pan.fryedFishEmissionColor = kGlow;
    // The same clip is passed to CountOneShots later, so a counted sound is a meal.
    pan.eat = {LongClip()};
    // The fish start at the root as /Fish1 and /Fish2. Once in the pan they are found under
    // /Stove/Pan, so their path tells where they are.
    AddFish(s, "Fish1", nullptr, {2.0f, 0.5f, 0.0f});
    AddFish(s, "Fish2", nullptr, {2.5f, 0.5f, 0.0f});
}

// Compares red, green and blue to within 0.001 and leaves alpha out.
void ExpectColor(engine::Color actual, engine::Color expected) {
    EXPECT_NEAR(actual.r, expected.r, 1e-3f);
    EXPECT_NEAR(actual.g, expected.g, 1e-3f);
    EXPECT_NEAR(actual.b, expected.b, 1e-3f);
}

// Takes the fish's current path, which changes when it goes into the pan. The lookup is
// dereferenced at once, so the fish and its Body must exist.
engine::Material& FishMaterial(SceneFixture& scene, const std::string& fish) {
    return *scene.Find<engine::MeshRenderer>(fish + "/Body")->GetMaterial();
}

// The parameter says whether the burner is lit before the cycle starts.
class PanCycle : public ::testing::TestWithParam<bool> {};

}  // namespace

// A second act must not switch the burner off: it is no toggle, unlike the fridge door.
TEST(GasFlame, LightsOnceAndBurnsForGood) {
    SceneFixture scene(BuildKitchen);
    auto* gas = scene.Find<game::GasFlame>("/Stove/Burner");
    scene.Step(1);
    EXPECT_FALSE(gas->activated);
    gas->ActWithObject();
    scene.Step(5);
    EXPECT_TRUE(gas->activated);
    EXPECT_TRUE(scene.Find<engine::ParticleEmitter>("/Stove/Burner/Flame")->IsPlaying());
    gas->ActWithObject();  // already burning: it stays lit
    scene.Step(5);
    EXPECT_TRUE(gas->activated);
    EXPECT_TRUE(scene.Find<engine::ParticleEmitter>("/Stove/Burner/Flame")->IsPlaying());
}

// Runs the same cycle over a lit and an unlit burner. The flame decides only whether the pan is on
// offer; the frying time, the colours and the meal are the same in both runs.
TEST_P(PanCycle, FriesABroughtFishInFiveSecondsThenItIsEatenAndTheNextOneFries) {
    const bool gasOn = GetParam();
    SceneFixture scene(BuildKitchen);
    auto* pan = scene.Find<game::Pan>("/Stove/Pan");
    auto* granny = scene.Find<RecordingGranny>("/Granny");
    CatPlayer* cat = CatPlayer::Instance;
    if (gasOn) scene.Find<game::GasFlame>("/Stove/Burner")->ActWithObject();
    scene.Step(1);
    EXPECT_TRUE(pan->activated);  // nothing to fry: not on offer
    pan->ActWithObject();         // a tap without a fish does nothing
    EXPECT_FALSE(pan->fish);

    cat->CatchFish(*scene.Find("/Fish1"));
    scene.Step(1);
    EXPECT_EQ(pan->activated, !gasOn);  // offered only over a lit burner
    pan->ActWithObject();               // a tap puts the fish in either way
    // Found under the pan without a step in between, so the fish changes its parent during the act
    // itself.
    engine::Node* fish = scene.Find("/Stove/Pan/Fish1");
    ASSERT_NE(fish, nullptr);
    EXPECT_EQ(pan->fish.Get(), fish);
    // An exact zero: the fish sits on the pan's own origin, so it moves with the pan's place at
    // height 0.9.
    EXPECT_EQ(glm::length(fish->GetTransform().LocalPosition()), 0.0f);
    EXPECT_FALSE(cat->withFish);
    EXPECT_FALSE(cat->catchedFish);

    scene.StepSeconds(2.5f);
    EXPECT_TRUE(pan->activated);  // frying: not on offer
    pan->ActWithObject();         // acting on a frying fish does nothing
    EXPECT_EQ(pan->fish.Get(), fish);
    EXPECT_EQ(granny->Count("ForceCheckForCat"), 0);
    // Copied here, as the material goes on changing. Blue has the lowest value in kFried, 0.2, so
    // a drop below 0.99 shows that the colour has begun to move.
    const engine::Color halfway = FishMaterial(scene, "/Stove/Pan/Fish1").color;
    EXPECT_LT(halfway.b, 0.99f);
    EXPECT_FALSE(pan->cooked);

    // 2.5 s and 2.6 s add up to 5.1 s, a little more than the five seconds needed.
    scene.StepSeconds(2.6f);
    EXPECT_TRUE(pan->cooked);
    EXPECT_FALSE(pan->activated);  // fried: on offer for eating
    ExpectColor(FishMaterial(scene, "/Stove/Pan/Fish1").color, kFried);
    ExpectColor(FishMaterial(scene, "/Stove/Pan/Fish1").emissionColor, kGlow);

    pan->ActWithObject();
    EXPECT_EQ(CountOneShots(scene.GetScene(), LongClip()), 1);
    EXPECT_EQ(granny->Count("ForceCheckForCat"), 1);
    // The pan forgets the fish and the cooked state within the act, while the node's removal and
    // the new activated value are checked after the next step.
    EXPECT_FALSE(pan->fish);
    EXPECT_FALSE(pan->cooked);
    scene.Step(1);
    EXPECT_EQ(scene.Find("/Stove/Pan/Fish1"), nullptr);  // eaten
    EXPECT_TRUE(pan->activated);

    // A second fish in the same pan.
    cat->CatchFish(*scene.Find("/Fish2"));
    scene.Step(1);
    pan->ActWithObject();
    // The whole frying time again in one go: the second fish must not inherit progress from the
    // first.
    scene.StepSeconds(5.1f);
    EXPECT_TRUE(pan->cooked);
    EXPECT_EQ(pan->fish.Get(), scene.Find("/Stove/Pan/Fish2"));
    pan->ActWithObject();
    // Counts run on from the first meal, so 2 means one more call.
    EXPECT_EQ(granny->Count("ForceCheckForCat"), 2);
    EXPECT_EQ(CountOneShots(scene.GetScene(), LongClip()), 2);
}

INSTANTIATE_TEST_SUITE_P(Pan, PanCycle, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& param) {
                             // Names the runs Pan/PanCycle.<test>/GasOn and GasOff in place of
                             // plain indices.
                             return param.param ? "GasOn" : "GasOff";
                         });

// The counterpart of the unlit run above: a flame alone is not enough either, and acting on the
// empty pan leaves the granny without a call of any kind.
TEST(Pan, AGasFlameWithoutAFishLeavesThePanOffOffer) {
    SceneFixture scene(BuildKitchen);
    auto* pan = scene.Find<game::Pan>("/Stove/Pan");
    scene.Find<game::GasFlame>("/Stove/Burner")->ActWithObject();
    scene.Step(2);
    EXPECT_TRUE(pan->activated);
    pan->ActWithObject();
    scene.Step(1);
    EXPECT_FALSE(pan->fish);
    EXPECT_EQ(scene.Find<RecordingGranny>("/Granny")->calls.size(), 0u);
}

namespace {
// Signed angle around the up axis between world forward and the door's forward, 0 when closed. The
// fridge is moved but not turned, so this is the door's own swing.
float Yaw(SceneFixture& scene) {
    const engine::Vec3 forward = scene.Find("/Fridge/Door")->GetTransform().Forward();
    return engine::SignedAngle(engine::kForward, forward, engine::kUp);
}
}  // namespace

// An act flips opened at once and the door then takes its time to follow, so the flag tells where
// it is heading and Yaw where it is.
TEST(FridgeDoor, OpensAndClosesInHalfASecondAndIsAlwaysOnOffer) {
    SceneFixture scene([](engine::Scene& s) {
        engine::Node& fridge = s.CreateNode("Fridge");
        fridge.GetTransform().SetPosition({1.0f, 0.0f, 2.0f});
        s.CreateNode("Door", &fridge).AddComponent<game::FridgeDoor>();
    });
    auto* door = scene.Find<game::FridgeDoor>("/Fridge/Door");
    scene.Step(1);
    door->ActWithObject();
    EXPECT_TRUE(door->opened);
    scene.StepSeconds(0.25f);
    // Halfway through the swing the bounds are wide, 20 to 169, so they prove that the door is
    // moving without fixing the shape of the motion.
    EXPECT_GT(Yaw(scene), 20.0f);
    EXPECT_LT(Yaw(scene), 169.0f);
    // 0.25 s and 0.3 s make 0.55 s, just past the half second of a full swing.
    scene.StepSeconds(0.3f);
    EXPECT_NEAR(Yaw(scene), 170.0f, 0.1f);
    EXPECT_FALSE(door->activated);

    door->ActWithObject();
    EXPECT_FALSE(door->opened);
    scene.StepSeconds(0.55f);
    EXPECT_NEAR(Yaw(scene), 0.0f, 0.1f);
    EXPECT_FALSE(door->activated);

    // Changing its mind halfway: the door turns back and ends closed.
    door->ActWithObject();
    // After 0.2 s the door is still on its way, so the next act lands in the middle of a swing.
    scene.StepSeconds(0.2f);
    door->ActWithObject();
    scene.StepSeconds(0.6f);
    EXPECT_FALSE(door->opened);
    EXPECT_NEAR(Yaw(scene), 0.0f, 0.1f);
}

namespace {
// The bunch on its hook shelf, with two sausages below it resting on the shelf.
void BuildSausages(engine::Scene& s) {
    AddFloor(s);
    AddGranny(s);
    // The shelf is 0.1 high around 0.95, so its top is at 1.0; the sausages, 0.1 high around 1.05,
    // have their undersides exactly there.
    AddBox(s, "Shelf", {0.0f, 0.95f, 0.0f}, {1.0f, 0.1f, 0.4f});
    engine::Node& bunch = s.CreateNode("Bunch");
    bunch.GetTransform().SetPosition({0.0f, 1.0f, 0.0f});
    bunch.AddComponent<game::Sausages>();
    for (const char* name : {"Sausage1", "Sausage2"}) {
        // "Sausage" has seven letters, so index 7 is the digit: 1 goes to the left, 2 to the
        // right.
        const float x = name[7] == '1' ? -0.15f : 0.15f;
        engine::Node& sausage = AddBox(s, name, {x, 1.05f, 0.0f}, {0.1f, 0.1f, 0.1f}, 0.2f, &bunch);
        sausage.AddComponent<game::Sausage>().eat = {LongClip()};
    }
}
}  // namespace

TEST(Sausages, SingleSausagesWaitForTheBunchToFallAndAreThenEatenOneByOne) {
    // Declared before the scene, so it is in place while the scene is built and is destroyed after
    // it.
    RecordingAnalytics analytics;
    SceneFixture scene(BuildSausages);
    auto* bunch = scene.Find<game::Sausages>("/Bunch");
    auto* first = scene.Find<game::Sausage>("/Bunch/Sausage1");
    auto* second = scene.Find<game::Sausage>("/Bunch/Sausage2");
    auto* granny = scene.Find<RecordingGranny>("/Granny");
    scene.StepSeconds(0.5f);

    first->ActWithObject();  // the bunch still hangs
    scene.Step(1);
    EXPECT_FALSE(first->activated);
    EXPECT_TRUE(scene.Find("/Bunch/Sausage1")->IsActiveSelf());
    EXPECT_EQ(CountOneShots(scene.GetScene(), LongClip()), 0);
    EXPECT_EQ(granny->calls.size(), 0u);

    bunch->ActWithObject();
    EXPECT_TRUE(bunch->activated);
    EXPECT_EQ(granny->Count("ForceCheckForCat"), 1);
    // One report makes three lines: the event for each of the two keys' targets and a send. That
    // is why the size stays at 3 from here on.
    EXPECT_EQ(analytics.lines, (std::vector<std::string>{"1 custom ActionObject Sausages=Sausages",
                                                         "2 event ActionObject Sausages=Sausages", "2 send"}));
    scene.Step(2);
    EXPECT_NEAR(scene.Find<engine::RigidBody>("/Bunch/Sausage1")->Velocity().z, 15.0f, 1.0f);  // 3 N s on 0.2 kg
    bunch->ActWithObject();  // down already: nothing more
    EXPECT_EQ(granny->Count("ForceCheckForCat"), 1);
    EXPECT_EQ(analytics.lines.size(), 3u);
    // Lets the knocked-down sausages move on before the same call that had no effect earlier is
    // tried again.
    scene.StepSeconds(1.0f);

    first->ActWithObject();
    EXPECT_TRUE(first->activated);
    EXPECT_FALSE(scene.Find("/Bunch/Sausage1")->IsActiveSelf());
    EXPECT_TRUE(scene.Find("/Bunch/Sausage2")->IsActiveSelf());
    EXPECT_EQ(CountOneShots(scene.GetScene(), LongClip()), 1);
    EXPECT_EQ(granny->Count("ForceCheckForCat"), 2);
    second->ActWithObject();
    EXPECT_FALSE(scene.Find("/Bunch/Sausage2")->IsActiveSelf());
    EXPECT_EQ(CountOneShots(scene.GetScene(), LongClip()), 2);
    // One call for the fall and one for each sausage eaten.
    EXPECT_EQ(granny->Count("ForceCheckForCat"), 3);
    EXPECT_EQ(analytics.lines.size(), 3u);  // eating reports nothing
}
