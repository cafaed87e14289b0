// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/ParticleEmitter.h"
#include "game/objects/Chandelier.h"
#include "game/objects/ChandelierRigidbody.h"
#include "game/objects/FlowerPot.h"
#include "game/objects/LampAction.h"
#include "game/objects/Limb.h"
#include "game/objects/TV.h"
#include "tests/objects/ObjectsTestScene.h"
#include "tests/support/RecordingAnalytics.h"
#include "tests/support/SceneFixture.h"

using namespace objects_test;
using testing_support::RecordingAnalytics;
using testing_support::RecordingGranny;
using testing_support::SceneFixture;

namespace {

// The lines the recording analytics holds after one event: one from the first service, and an
// event plus a send from the second. Comparing the whole log with these three lines therefore
// proves that the object was reported exactly once, and that nothing else was.
std::vector<std::string> ObjectEvent(const std::string& name) {
    return {"1 custom ActionObject " + name + "=" + name, "2 event ActionObject " + name + "=" + name,
            "2 send"};
}

engine::AssetRef<engine::ParticlePreset> Shards() {
    std::string error;
    return engine::Assets::Get<engine::ParticlePreset>("particles/shards", error);
}

// A pot of 0.2 units at `height` (its bottom) over the floor, with its intact model, shards and smash sound.
void AddPot(engine::Scene& s, float height, bool sandbox) {
    // The box is placed by its centre, so half its side is added to the wanted height of its
    // bottom: a height of 1.3 puts the centre at 1.4.
    engine::Node& pot = AddBox(s, "Pot", {0.0f, height + 0.1f, 0.0f}, {0.2f, 0.2f, 0.2f}, 0.5f);
    auto& smash = pot.AddComponent<engine::AudioSource>();
    smash.clip = LongClip();
    // The source must stay silent on load, since the tests read its play count as the number of
    // times the pot broke.
    smash.playOnAwake = false;
    auto& flowerPot = pot.AddComponent<game::FlowerPot>();
    flowerPot.sandbox = sandbox;
    // The intact model is a child of its own, so that breaking can hide it while the pot's node,
    // with its body and sound, stays active.
    flowerPot.pot = &s.CreateNode("Model", &pot);
    engine::Node& shards = s.CreateNode("Shards", &pot);
    auto& emitter = shards.AddComponent<engine::ParticleEmitter>();
    emitter.preset = Shards();
    flowerPot.effect = &emitter;
}

// One way of setting the pot in motion, and whether it should break. A zero push means the pot is
// never acted on and merely falls from its height.
struct PotCase {
    const char* what;
    float height;  // of the pot's bottom over the floor
    Vec3 push;     // impulse of the act, none for a drop
    bool breaks;
};

class FlowerPotBreaking : public ::testing::TestWithParam<PotCase> {};

}  // namespace

// The pot is moved once and then watched for 120 frames. All that follows from breaking has to
// agree with the broke flag: hidden model, flying shards, one smash, one call to the granny, one
// suspended rival and one reported event. In the unbroken cases none of these may happen, so a
// single flag drives both halves of the test.
TEST_P(FlowerPotBreaking, BreaksOnlyOnAContactAfterMovingFasterThanTwo) {
    const PotCase c = GetParam();
    RecordingAnalytics analytics;
    SceneFixture scene([&](engine::Scene& s) {
        AddFloor(s);
        AddGranny(s);
        s.CreateNode("Rival").AddComponent<RecordingRival>();
        AddPot(s, c.height, false);
    });
    auto* pot = scene.Find<game::FlowerPot>("/Pot");
    auto* shards = scene.Find<engine::ParticleEmitter>("/Pot/Shards");
    // The push has to be in place before the act that applies it. For the drops it stays zero and
    // the act below is skipped.
    pot->forceDirection = c.push;
    scene.Step(1);
    if (c.push != Vec3{0.0f}) pot->ActWithObject();
    float peak = 0.0f;
    bool shardsFlew = false;
    for (int frame = 0; frame < 120; ++frame) {
        scene.Step(1);
        peak = std::max(peak, pot->speed);
        // Latched over the frames, so that shards which flew and died out before the last frame
        // still count.
        shardsFlew = shardsFlew || shards->ParticleCount() > 0;
    }
    EXPECT_EQ(pot->broke, c.breaks) << c.what;
    EXPECT_EQ(scene.Find("/Pot/Model")->IsActiveSelf(), !c.breaks);
    EXPECT_EQ(shardsFlew, c.breaks);
    auto* smash = scene.Find<engine::AudioSource>("/Pot");
    EXPECT_EQ(smash->PlayCount(), c.breaks ? 1 : 0);
    auto* granny = scene.Find<RecordingGranny>("/Granny");
    EXPECT_EQ(granny->Count("CallGranny"), c.breaks ? 1 : 0);
    EXPECT_EQ(scene.Find<RecordingRival>("/Rival")->suspends.size(), c.breaks ? 1u : 0u);
    // An unbroken pot must leave the log empty, so even a gentle push that was acted on reports
    // nothing.
    EXPECT_EQ(analytics.lines, c.breaks ? ObjectEvent("FlowerPot") : std::vector<std::string>{});
    if (c.breaks) {
        // The pitch of the smash may vary by a tenth either way, so a range is checked and not a
        // value.
        EXPECT_GE(smash->pitch, 0.9f);
        EXPECT_LE(smash->pitch, 1.1f);
    } else if (c.push == Vec3{0.0f}) {
        // The landing reset the peak: what it holds now is the slow motion since.
        EXPECT_LT(pot->speed, 0.5f * peak) << c.what;
    }
}

INSTANTIATE_TEST_SUITE_P(
    FlowerPot, FlowerPotBreaking,
    ::testing::Values(PotCase{"a gentle push along the floor", 0.0f, {0.6f, 0.0f, 0.0f}, false},
                      PotCase{"a short drop lands at about 1.4", 0.1f, {0.0f, 0.0f, 0.0f}, false},
                      PotCase{"a fall from a shelf lands at about 5", 1.3f, {0.0f, 0.0f, 0.0f}, true},
                      PotCase{"a hard push sends it skidding", 0.02f, {2.0f, 0.5f, 0.0f}, true}));

// In the sandbox the granny is still called and the event still reported; the rival alone is left
// out, although one stands in the scene.
TEST(FlowerPot, BreaksOnceAndTellsNoRivalInTheSandbox) {
    RecordingAnalytics analytics;
    SceneFixture scene([](engine::Scene& s) {
        AddFloor(s);
        AddGranny(s);
        s.CreateNode("Rival").AddComponent<RecordingRival>();
        AddPot(s, 1.3f, true);
    });
    auto* pot = scene.Find<game::FlowerPot>("/Pot");
    // A fall of 1.3 units takes about half a second, so the pot has long landed when this ends.
    scene.StepSeconds(1.5f);
    ASSERT_TRUE(pot->broke);
    // Picked up and dropped again from higher still: a broken pot breaks no more.
    engine::Node& node = *scene.Find("/Pot");
    node.GetTransform().SetPosition({0.0f, 2.0f, 0.0f});
    // Without clearing the velocity, what is left of the first fall would carry over into the
    // second.
    node.GetComponent<engine::RigidBody>()->SetVelocity(Vec3{0.0f});
    scene.StepSeconds(1.5f);
    // These totals cover both falls. The second one, from a centre height of 2, is far faster than
    // the breaking speed, so they would read 2 if the broken state did not hold.
    EXPECT_EQ(scene.Find<engine::AudioSource>("/Pot")->PlayCount(), 1);
    EXPECT_EQ(scene.Find<RecordingGranny>("/Granny")->Count("CallGranny"), 1);
    EXPECT_TRUE(scene.Find<RecordingRival>("/Rival")->suspends.empty());
    EXPECT_EQ(analytics.lines, ObjectEvent("FlowerPot"));
}

// For the pot, activated is a mark and no lock: it is set by the first act, and a second act still
// pushes.
TEST(FlowerPot, AnActedPotIsActivatedAndPushedAgainOnEachAct) {
    SceneFixture scene([](engine::Scene& s) {
        AddFloor(s);
        AddGranny(s);
        AddPot(s, 0.0f, true);
        s.Find("/Pot")->GetComponent<game::FlowerPot>()->forceDirection = {1.0f, 0.0f, 0.0f};
    });
    auto* pot = scene.Find<game::FlowerPot>("/Pot");
    auto* body = scene.Find<engine::RigidBody>("/Pot");
    scene.Step(1);
    pot->ActWithObject();
    EXPECT_TRUE(pot->activated);
    scene.Step(2);
    const float once = body->Velocity().x;
    pot->ActWithObject();
    scene.Step(2);
    // The first push is still carrying the pot, so the second adds to it. Had the second act been
    // ignored, friction could only have slowed the pot below its earlier speed; the margin of 1
    // shows a real second push.
    EXPECT_GT(body->Velocity().x, once + 1.0f);
    EXPECT_TRUE(pot->activated);
}

namespace {
// A lamp held kinematic 1 unit over the floor, on a wall bracket that touches nothing.
void AddLamp(engine::Scene& s) {
    engine::Node& lamp = AddBox(s, "Lamp", {0.0f, 1.0f, 0.0f}, {0.2f, 0.4f, 0.2f}, 1.0f);
    // Being kinematic is what holds the lamp in the air; the first act has to release it before a
    // throw can move it.
    lamp.GetComponent<engine::RigidBody>()->isKinematic = true;
    auto& crash = lamp.AddComponent<engine::AudioSource>();
    crash.clip = LongClip();
    crash.playOnAwake = false;
    lamp.AddComponent<game::LampAction>().throwDirection = {1.0f, 1.0f, 0.0f};
}
}  // namespace

// Unlike the pot, the lamp sets activated when it lands and not when it is acted on. Until then
// each act throws it again; afterwards acts do nothing. The test acts on it twice in the air and
// once at rest.
TEST(LampAction, TakesAnImpulsePerActUntilItLandsThenIgnoresActs) {
    RecordingAnalytics analytics;
    SceneFixture scene([](engine::Scene& s) {
        AddFloor(s);
        AddGranny(s);
        s.CreateNode("Rival").AddComponent<RecordingRival>();
        AddLamp(s);
    });
    auto* lamp = scene.Find<game::LampAction>("/Lamp");
    auto* body = scene.Find<engine::RigidBody>("/Lamp");
    scene.StepSeconds(0.5f);
    EXPECT_NEAR(scene.Find("/Lamp")->GetTransform().Position().y, 1.0f, 1e-4f);  // kinematic until thrown

    lamp->ActWithObject();
    EXPECT_FALSE(body->IsKinematic());
    scene.Step(3);
    // The sideways speed is compared because gravity does not change it, while the upward part of
    // the throw is already being eaten away after three steps.
    EXPECT_NEAR(body->Velocity().x, 1.0f, 0.05f);
    EXPECT_FALSE(lamp->activated);
    lamp->ActWithObject();  // still in the air: a second throw adds to the first
    scene.Step(3);
    EXPECT_NEAR(body->Velocity().x, 2.0f, 0.05f);
    EXPECT_FALSE(lamp->activated);

    // Two throws send the lamp up at nearly 2 units a second from a height of 1, so it comes down
    // well within this time.
    scene.StepSeconds(1.5f);
    ASSERT_TRUE(lamp->activated);
    const Vec3 landed = scene.Find("/Lamp")->GetTransform().Position();
    // The lamp's centre is at most about 0.25 over the floor when any corner, edge or face rests
    // on it, so below 0.5 it is down.
    EXPECT_LT(landed.y, 0.5f);
    EXPECT_EQ(scene.Find<engine::AudioSource>("/Lamp")->PlayCount(), 1);
    EXPECT_EQ(scene.Find<RecordingGranny>("/Granny")->Count("CallGranny"), 1);
    EXPECT_EQ(scene.Find<RecordingRival>("/Rival")->suspends.size(), 1u);
    EXPECT_EQ(analytics.lines, ObjectEvent("LampAction"));

    // Time to come to rest, so that any later movement can be put down to the act and not to
    // leftover sliding.
    scene.StepSeconds(1.0f);
    const Vec3 atRest = scene.Find("/Lamp")->GetTransform().Position();
    lamp->ActWithObject();
    scene.StepSeconds(0.5f);
    EXPECT_LT(glm::length(scene.Find("/Lamp")->GetTransform().Position() - atRest), 0.02f);
    EXPECT_EQ(scene.Find<engine::AudioSource>("/Lamp")->PlayCount(), 1);
    // Three lines are one event, the same three as before: the ignored act reported nothing.
    EXPECT_EQ(analytics.lines.size(), 3u);
}

namespace {
// A wall-mounted television: kinematic, 1 unit up, facing +z so that its right axis is +x.
void AddTelevision(engine::Scene& s, bool sandbox) {
    engine::Node& tv = AddBox(s, "TV", {0.0f, 1.0f, 0.0f}, {0.6f, 0.4f, 0.1f}, 1.0f);
    tv.GetComponent<engine::RigidBody>()->isKinematic = true;
    // Both this box and the floor in the test are bouncy, so that one fall makes several contacts
    // to tell apart the sound of each from the single call.
    tv.GetComponent<engine::BoxCollider>()->bounciness = 0.6f;
    auto& set = tv.AddComponent<game::TV>();
    set.sandbox = sandbox;
    // The set has no audio source of its own here: its thuds are one-shots, which the test counts
    // by this clip.
    set.tvFall = LongClip();
    engine::Node& broken = s.CreateNode("Broken", &tv);
    // Starts hidden, so that finding it active after the fall proves the set switched it on.
    broken.SetActive(false);
    set.broken = &broken;
    s.CreateNode("Intact", &tv);
}
}  // namespace

// A contact does two kinds of things: the thud repeats with each bounce, while the granny, the
// rival and the report come with the first contact alone. The counts after three seconds of
// bouncing keep the two apart.
TEST(TV, SoundsAtEveryContactAndCallsTheGrannyOnce) {
    RecordingAnalytics analytics;
    SceneFixture scene([](engine::Scene& s) {
        AddFloor(s, {.bounciness = 0.6f});
        AddGranny(s);
        s.CreateNode("Rival").AddComponent<RecordingRival>();
        AddTelevision(s, false);
    });
    auto* tv = scene.Find<game::TV>("/TV");
    scene.Step(1);
    tv->ActWithObject();
    EXPECT_TRUE(tv->activated);
    EXPECT_FALSE(scene.Find<engine::RigidBody>("/TV")->IsKinematic());
    scene.Step(2);
    EXPECT_NEAR(scene.Find<engine::RigidBody>("/TV")->Velocity().x, 3.0f, 0.05f);  // 3 along its right axis
    scene.StepSeconds(3.0f);

    const int thuds = CountOneShots(scene.GetScene(), LongClip());
    EXPECT_GE(thuds, 2);  // it bounced
    EXPECT_TRUE(tv->isCollided);
    EXPECT_TRUE(scene.Find("/TV/Broken")->IsActiveSelf());
    // The fallen set shows its broken part in addition to the intact one; it does not swap them as
    // the pot does.
    EXPECT_TRUE(scene.Find("/TV/Intact")->IsActiveSelf());
    EXPECT_EQ(scene.Find<RecordingGranny>("/Granny")->Count("CallGranny"), 1);
    EXPECT_EQ(scene.Find<RecordingRival>("/Rival")->suspends.size(), 1u);
    EXPECT_EQ(analytics.lines, ObjectEvent("TV"));

    // A tap on the fallen set pushes it again, whatever activated says.
    const float before = scene.Find("/TV")->GetTransform().Position().x;
    tv->ActWithObject();
    scene.StepSeconds(0.5f);
    EXPECT_GT(scene.Find("/TV")->GetTransform().Position().x, before + 0.1f);
    // The second push brings new contacts with the floor, and still the count stays at one.
    EXPECT_EQ(scene.Find<RecordingGranny>("/Granny")->Count("CallGranny"), 1);
}

namespace {
// A chandelier hanging 2.5 units up: its falling body below the chandelier node, bouncy, kinematic.
void AddChandelier(engine::Scene& s, bool sandbox) {
    engine::Node& chandelier = s.CreateNode("Chandelier");
    chandelier.GetTransform().SetPosition({0.0f, 2.5f, 0.0f});
    // The falling body is a child, so it drops away while the chandelier node stays at 2.5. The
    // component that releases it sits on the parent and reaches the body through its reference,
    // while the sound and the component beside the collider stay with the body.
    engine::Node& body = s.CreateNode("Body", &chandelier);
    auto& rb = body.AddComponent<engine::RigidBody>();
    rb.isKinematic = true;
    auto& ball = body.AddComponent<engine::SphereCollider>();
    ball.radius = 0.25f;
    ball.bounciness = 0.7f;
    auto& crash = body.AddComponent<engine::AudioSource>();
    crash.clip = LongClip();
    crash.playOnAwake = false;
    body.AddComponent<game::ChandelierRigidbody>();
    auto& c = chandelier.AddComponent<game::Chandelier>();
    c._rigidbody = &rb;
    c.sandbox = sandbox;
}

// Whether the house is the sandbox, and whether a rival exists at all. Without one, the fall must
// still run through to the end.
struct ChandelierCase {
    bool sandbox;
    bool withRival;
};
class ChandelierFalling : public ::testing::TestWithParam<ChandelierCase> {};
}  // namespace

// The crash sound serves as the count of bounces. The granny's calls must equal it, and so must
// the rival's suspends in the story; in the sandbox the rival's count stays zero.
TEST_P(ChandelierFalling, CallsTheGrannyAtEveryBounceAndTheRivalOnlyInTheStory) {
    const ChandelierCase c = GetParam();
    RecordingAnalytics analytics;
    SceneFixture scene([&](engine::Scene& s) {
        AddFloor(s, {.bounciness = 0.7f});
        AddGranny(s);
        if (c.withRival) s.CreateNode("Rival").AddComponent<RecordingRival>();
        AddChandelier(s, c.sandbox);
    });
    auto* chandelier = scene.Find<game::Chandelier>("/Chandelier");
    scene.StepSeconds(0.5f);
    EXPECT_NEAR(scene.Find("/Chandelier/Body")->GetTransform().Position().y, 2.5f, 1e-4f);
    chandelier->ActWithObject();
    EXPECT_TRUE(chandelier->activated);
    EXPECT_EQ(analytics.lines, ObjectEvent("Chandelier"));  // reported on release, before it lands
    scene.StepSeconds(4.0f);

    auto* granny = scene.Find<RecordingGranny>("/Granny");
    const int crashes = scene.Find<engine::AudioSource>("/Chandelier/Body")->PlayCount();
    // With fewer than two crashes the equalities below could not tell a call per bounce from a
    // single call.
    EXPECT_GE(crashes, 2);
    EXPECT_EQ(granny->Count("CallGranny"), crashes);
    if (c.withRival) {
        EXPECT_EQ(static_cast<int>(scene.Find<RecordingRival>("/Rival")->suspends.size()),
                  c.sandbox ? 0 : crashes);
    }
    // A released chandelier ignores acts, also through a tap.
    chandelier->ActWithObject();
    EXPECT_EQ(analytics.lines, ObjectEvent("Chandelier"));
}

INSTANTIATE_TEST_SUITE_P(Chandelier, ChandelierFalling,
                         ::testing::Values(ChandelierCase{false, true}, ChandelierCase{true, true},
                                           ChandelierCase{false, false}));

// Fallen and lying still, it is sent rolling into a wall: at a player's run that is a crash that calls her,
// at a slow roll (the body rocking against a leg or a wall, as it may for good) it is no crash at all.
TEST(ChandelierFallen, CallsTheGrannyOnlyForAContactAtCrashSpeed) {
    struct Case {
        float speed;  // units a second toward the wall
        bool calls;
    };
    const Case cases[] = {{0.3f, false}, {0.8f, false}, {3.0f, true}};
    // A fresh scene for each speed keeps the calls of one case out of the count of the next.
    for (const Case& c : cases) {
        SceneFixture scene([&](engine::Scene& s) {
            AddFloor(s, {.bounciness = 0.7f});
            AddGranny(s);
            AddBox(s, "Wall", {1.5f, 0.5f, 0.0f}, {0.2f, 1.0f, 3.0f});
            AddChandelier(s, true);
        });
        scene.Find<game::Chandelier>("/Chandelier")->ActWithObject();
        // The fall and its bounces have to be over before the count is taken, or a late bounce
        // would pass for a crash into the wall.
        scene.StepSeconds(5.0f);
        auto* granny = scene.Find<RecordingGranny>("/Granny");
        const int fallCalls = granny->Count("CallGranny");
        ASSERT_GE(fallCalls, 1) << c.speed << ": the fall itself calls her";
        auto* body = scene.Find<engine::RigidBody>("/Chandelier/Body");
        // At a height of 0.26 the ball of radius 0.25 starts just clear of the floor. The wall's
        // near face is at 1.4, so the ball has 0.35 units to go, about 0.12 seconds at a speed of
        // 3.
        body->GetNode().GetTransform().SetPosition({0.8f, 0.26f, 0.0f});
        body->SetVelocity({c.speed, 0.0f, 0.0f});
        scene.StepSeconds(1.0f);
        // What matters is whether the count grew past that of the fall, not by how much: one crash
        // may make several contacts.
        EXPECT_EQ(granny->Count("CallGranny") > fallCalls, c.calls) << c.speed << " units a second";
    }
}

namespace {
// A limb at rest on the floor that the test lifts and lets fall for each knock.
struct LimbScene {
    SceneFixture scene{[](engine::Scene& s) {
        AddFloor(s);
        // A box that carries the granny's tag, its top at a height of 1, for the limb to land on.
        AddBox(s, "GrannyBody", {5.0f, 0.5f, 0.0f}, {1.0f, 1.0f, 1.0f}).SetTag("Granny");
        engine::Node& limb = AddBox(s, "Limb", {0.0f, 0.05f, 0.0f}, {0.1f, 0.1f, 0.1f}, 0.3f);
        limb.AddComponent<game::Limb>().clips = {LongClip(), OtherLongClip()};
    }};
    // Either clip may be picked for a knock, so the two counts are added.
    int Knocks() {
        return CountOneShots(scene.GetScene(), LongClip()) + CountOneShots(scene.GetScene(), OtherLongClip());
    }
    // Lifts the limb over `x` and lets it fall until it has landed.
    void KnockAt(float x, float y = 0.1f) {
        // The limb is 0.1 high, so lifted to 0.1 it has 0.05 to fall, which takes about 0.1
        // seconds; 0.15 covers the landing. Over the granny's box the height 1.1 gives the same
        // drop.
        engine::Node& limb = *scene.Find("/Limb");
        limb.GetTransform().SetPosition({x, y, 0.0f});
        limb.GetComponent<engine::RigidBody>()->SetVelocity(Vec3{0.0f});
        scene.StepSeconds(0.15f);
    }
};
}  // namespace

TEST(Limb, SoundsAtMostOncePerSecondAndNeverAgainstTheGranny) {
    LimbScene limb;
    limb.scene.StepSeconds(1.0f);
    const double first = engine::Time::Now();
    limb.KnockAt(0.0f);
    EXPECT_EQ(limb.Knocks(), 1);
    // Waits are reckoned from the first lift, so the time each knock itself takes does not add up.
    limb.scene.StepSeconds(first + 0.5f - engine::Time::Now());
    limb.KnockAt(0.0f);  // about 0.6 s after the first: silent
    EXPECT_EQ(limb.Knocks(), 1);
    // This knock comes only about 0.7 seconds after the silent one. It sounds because the second
    // is counted from the last knock that was heard; a silent knock must not restart it.
    limb.scene.StepSeconds(first + 1.2f - engine::Time::Now());
    limb.KnockAt(0.0f);  // 1.2 s after the first: sounds
    EXPECT_EQ(limb.Knocks(), 2);
    // Two seconds rule out the limit on repeats, so silence at the next landing can come only from
    // what the limb lands on.
    limb.scene.StepSeconds(2.0f);
    limb.KnockAt(5.0f, 1.1f);  // onto the granny herself
    EXPECT_EQ(limb.Knocks(), 2);
}
