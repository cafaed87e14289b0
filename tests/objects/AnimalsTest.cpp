// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Time.h"
#include "game/objects/Aquarium.h"
#include "game/objects/GasFlame.h"
#include "game/objects/Hamster.h"
#include "game/objects/Pan.h"
#include "tests/objects/ObjectsTestScene.h"
#include "tests/support/RecordingAnalytics.h"
#include "tests/support/SceneFixture.h"

using namespace objects_test;
using game::CatPlayer;
using testing_support::RecordingAnalytics;
using testing_support::SceneFixture;

namespace {
// An aquarium whose first fish in tree order only blows bubbles, then two that can be caught (one deeper
// in the tree, among the plants), and a pan to fry them in.
void BuildAquarium(engine::Scene& s) {
    AddGranny(s);
    AddCat(s);
    engine::Node& tank = s.CreateNode("Aquarium");
    tank.GetTransform().SetPosition({1.0f, 0.8f, 1.0f});
    tank.AddComponent<game::Aquarium>();
    AddFish(s, "Blower", &tank, {0.0f, 0.1f, 0.0f}, "FishBlow");
    engine::Node& plants = s.CreateNode("Plants", &tank);
    AddFish(s, "Goldie", &plants, {0.1f, 0.1f, 0.0f});
    AddFish(s, "Nemo", &tank, {-0.1f, 0.1f, 0.0f});
    engine::Node& pan = s.CreateNode("Pan");
    pan.AddComponent<game::Pan>().gasFlame = s.CreateNode("Burner").AddComponent<game::GasFlame>();
    pan.GetComponent<game::Pan>()->eat = {LongClip()};
}
}  // namespace

TEST(Aquarium, CatchesTheFirstCatchableFishAndAnotherWhileCarrying) {
    RecordingAnalytics analytics;
    SceneFixture scene(BuildAquarium);
    auto* tank = scene.Find<game::Aquarium>("/Aquarium");
    CatPlayer* cat = CatPlayer::Instance;
    scene.Step(10);
    EXPECT_FALSE(tank->activated);
    // The fish swim by themselves.
    const Vec3 before = scene.Find("/Aquarium/Plants/Goldie")->GetTransform().Position();
    scene.Step(30);
    EXPECT_GT(glm::length(scene.Find("/Aquarium/Plants/Goldie")->GetTransform().Position() - before), 0.02f);

    tank->ActWithObject();
    engine::Node* goldie = scene.Find("/Cat/FishPos/Goldie");
    ASSERT_NE(goldie, nullptr);  // the blower is skipped; the plants' fish comes first in tree order
    EXPECT_EQ(cat->catchedFish.Get(), goldie);
    EXPECT_TRUE(cat->withFish);
    EXPECT_EQ(analytics.lines, (std::vector<std::string>{"1 custom ActionObject Fish=Fish",
                                                         "2 event ActionObject Fish=Fish", "2 send"}));
    scene.Step(5);
    EXPECT_TRUE(tank->activated);  // carrying: not on offer
    EXPECT_EQ(glm::length(goldie->GetTransform().LocalPosition()), 0.0f);  // it no longer swims

    tank->ActWithObject();  // a tap while carrying catches another
    engine::Node* nemo = scene.Find("/Cat/FishPos/Nemo");
    ASSERT_NE(nemo, nullptr);
    EXPECT_EQ(cat->catchedFish.Get(), nemo);
    EXPECT_EQ(goldie->Parent(), scene.Find("/Cat/FishPos"));
    EXPECT_EQ(analytics.lines.size(), 6u);

    // The pan takes only the carried one.
    scene.Find<game::Pan>("/Pan")->ActWithObject();
    EXPECT_EQ(scene.Find<game::Pan>("/Pan")->fish.Get(), nemo);
    EXPECT_EQ(goldie->Parent(), scene.Find("/Cat/FishPos"));
    scene.Step(1);
    EXPECT_FALSE(tank->activated);  // nothing carried: on offer again

    tank->ActWithObject();  // only the blower is left
    scene.Step(1);
    EXPECT_NE(scene.Find("/Aquarium/Blower"), nullptr);
    EXPECT_FALSE(cat->withFish);
    EXPECT_EQ(analytics.lines.size(), 6u);
}

namespace {

// The hamster's run: a floor, the circuit's two points 2 units apart, the hamster body with its pivot,
// the visible model apart from it, and the cat behind the start.
void BuildRun(engine::Scene& s) {
    AddFloor(s);
    AddGranny(s);
    AddCat(s, {-1.0f, 0.0f, 0.0f});
    engine::Node& a = s.CreateNode("PointA");
    a.GetTransform().SetPosition({1.0f, 0.05f, 0.0f});
    engine::Node& b = s.CreateNode("PointB");
    b.GetTransform().SetPosition({1.0f, 0.05f, 2.0f});
    engine::Node& model = s.CreateNode("HamsterModel");
    auto& animator = model.AddComponent<engine::Animator>();
    std::string error;
    animator.controller = engine::Assets::Get<engine::AnimatorController>("anim/humanoid", error);
    engine::Node& body = AddBox(s, "Hamster", {0.0f, 0.05f, 0.0f}, {0.1f, 0.1f, 0.1f}, 0.2f);
    auto& rb = *body.GetComponent<engine::RigidBody>();
    rb.freezeRotationX = rb.freezeRotationY = rb.freezeRotationZ = true;
    auto& hamster = body.AddComponent<game::Hamster>();
    hamster.force = 0.6f;
    hamster.moveSpeed = 2.0f;
    hamster.waitTime = 1.0f;
    hamster.targetReachDistance = 0.1f;
    hamster.targets = {&a, &b};
    hamster.hamster = &model;
    hamster.hamsterAnimator = &animator;
    hamster.hamsterPivot = &s.CreateNode("Pivot", &body);
}

struct HamsterRun {
    SceneFixture scene{BuildRun};
    game::Hamster& hamster = *scene.Find<game::Hamster>("/Hamster");
    Vec3 Position() { return scene.Find("/Hamster")->GetTransform().Position(); }
    float DistanceTo(const char* point) {
        return glm::length(scene.Find(point)->GetTransform().Position() - Position());
    }
    // Steps until `done` holds, at most `seconds`; false when it never did.
    template <class F>
    bool StepUntil(F done, float seconds) {
        const double end = engine::Time::Now() + seconds;
        while (!done()) {
            if (engine::Time::Now() > end) return false;
            scene.Step(1);
        }
        return true;
    }
    void Kick() { hamster.ActWithObject(); }
    bool Flying() const { return hamster.wasKicked; }
};

}  // namespace

TEST(Hamster, WalksItsCircuitRestingAtEachPoint) {
    HamsterRun run;
    run.scene.Step(5);
    EXPECT_NEAR(glm::length(run.hamster.velocity), 2.0f, 0.1f);  // at moveSpeed toward the first point
    ASSERT_TRUE(run.StepUntil([&] { return !run.hamster.isMoving; }, 2.0f));
    EXPECT_LE(run.DistanceTo("/PointA"), 0.15f);
    EXPECT_EQ(run.hamster.currentTargetIndex, 0);
    run.scene.StepSeconds(0.8f);  // resting
    EXPECT_EQ(run.hamster.currentTargetIndex, 0);
    EXPECT_LT(glm::length(run.hamster.velocity), 0.05f);
    EXPECT_LT(engine::AngleBetween(run.scene.Find("/HamsterModel")->GetTransform().Rotation(), engine::kIdentity),
              1.0f);  // resting, it faces the world's forward axis
    ASSERT_TRUE(run.StepUntil([&] { return run.hamster.currentTargetIndex == 1; }, 0.5f));
    ASSERT_TRUE(run.StepUntil([&] { return !run.hamster.isMoving; }, 2.0f));
    EXPECT_LE(run.DistanceTo("/PointB"), 0.15f);
    // And round again.
    ASSERT_TRUE(run.StepUntil([&] { return run.hamster.currentTargetIndex == 0 && run.hamster.isMoving; }, 1.5f));
    ASSERT_TRUE(run.StepUntil([&] { return run.DistanceTo("/PointA") <= 0.15f; }, 2.0f));
    // The visible model keeps up with its pivot and sets the walk's speed.
    EXPECT_LT(glm::length(run.scene.Find("/HamsterModel")->GetTransform().Position() - run.Position()), 0.5f);
}

TEST(Hamster, AKickWhileRestingFliesThenWalksBackToTheSamePointAndRestsThere) {
    HamsterRun run;
    ASSERT_TRUE(run.StepUntil([&] { return !run.hamster.isMoving; }, 2.0f));
    run.scene.StepSeconds(0.3f);
    run.Kick();
    EXPECT_TRUE(run.Flying());
    run.scene.Step(3);
    const Vec3 flight = run.hamster.velocity;
    EXPECT_GT(flight.x, 2.0f);  // away from the cat, which stands at -x
    ASSERT_TRUE(run.StepUntil([&] { return !run.Flying(); }, 3.0f));
    EXPECT_GT(run.DistanceTo("/PointA"), 0.3f);
    EXPECT_EQ(run.hamster.currentTargetIndex, 0);  // the abandoned rest did not advance the circuit
    ASSERT_TRUE(run.StepUntil([&] { return !run.hamster.isMoving; }, 2.0f));
    EXPECT_LE(run.DistanceTo("/PointA"), 0.15f);
    const double restBegan = engine::Time::Now();
    ASSERT_TRUE(run.StepUntil([&] { return run.hamster.currentTargetIndex == 1; }, 2.0f));
    EXPECT_NEAR(engine::Time::Now() - restBegan, 1.0f, 0.05f);  // a full rest again
}

TEST(Hamster, AKickWhileWalkingResumesTowardThePointItWasHeadingFor) {
    HamsterRun run;
    ASSERT_TRUE(run.StepUntil([&] { return run.hamster.currentTargetIndex == 1 && run.hamster.isMoving; }, 3.0f));
    run.scene.StepSeconds(0.3f);
    run.Kick();
    ASSERT_TRUE(run.StepUntil([&] { return !run.Flying(); }, 3.0f));
    EXPECT_EQ(run.hamster.currentTargetIndex, 1);
    EXPECT_TRUE(run.hamster.isMoving);
    ASSERT_TRUE(run.StepUntil([&] { return !run.hamster.isMoving; }, 3.0f));
    EXPECT_LE(run.DistanceTo("/PointB"), 0.15f);
}

TEST(Hamster, ASecondKickInFlightClearsTheFlightAndPushesAfresh) {
    HamsterRun run;
    run.scene.Step(10);
    run.Kick();
    run.scene.Step(6);
    ASSERT_TRUE(run.Flying());
    // The cat jumps ahead of it, to the +x side: the second kick sends it back toward -x.
    CatPlayer::Instance->GetTransform().SetPosition(run.Position() + Vec3{1.0f, 0.0f, 0.0f});
    run.Kick();
    EXPECT_EQ(glm::length(run.scene.Find<engine::RigidBody>("/Hamster")->Velocity()), 0.0f);
    run.scene.Step(3);
    EXPECT_LT(run.hamster.velocity.x, -2.0f);
    EXPECT_TRUE(run.Flying());
    ASSERT_TRUE(run.StepUntil([&] { return !run.Flying(); }, 3.0f));
    EXPECT_TRUE(run.hamster.isMoving);
    EXPECT_LT(glm::length(run.scene.Find<engine::RigidBody>("/Hamster")->Velocity()), 2.5f);
}

namespace {
// Kicks the hamster from inside a frame's updates, as the tap path does, at a chosen frame.
class KickInUpdate final : public engine::Component {
public:
    std::int64_t frame = -1;

protected:
    void OnUpdate() override {
        if (engine::Time::FrameCount() == frame) GetScene().Find("/Hamster")->GetComponent<game::Hamster>()->ActWithObject();
    }
};
}  // namespace

TEST(Hamster, TheRestTestNeverEndsAKickBeforeAPhysicsStepHasSeenIt) {
    SceneFixture scene([](engine::Scene& s) {
        s.CreateNode("Kicker").AddComponent<KickInUpdate>();  // updates before the hamster
        BuildRun(s);
    });
    auto& hamster = *scene.Find<game::Hamster>("/Hamster");
    auto* kicker = scene.Find<KickInUpdate>("/Kicker");
    scene.Step(10);
    // Kick in frames with and without a physics step (60 frames a second over 50 steps): each must fly.
    for (int attempt = 0; attempt < 6; ++attempt) {
        kicker->frame = engine::Time::FrameCount() + 1;
        const std::int64_t stepsBefore = PhysicsSteps(scene.GetScene());
        scene.Step(1);
        ASSERT_TRUE(hamster.wasKicked) << "attempt " << attempt;
        while (PhysicsSteps(scene.GetScene()) == stepsBefore) {
            scene.Step(1);
            ASSERT_TRUE(hamster.wasKicked) << "attempt " << attempt;
        }
        scene.Step(1);
        EXPECT_TRUE(hamster.wasKicked) << "attempt " << attempt;
        EXPECT_GT(glm::length(hamster.velocity), 1.0f) << "attempt " << attempt;
        const double end = engine::Time::Now() + 3.0f;
        while (hamster.wasKicked && engine::Time::Now() < end) scene.Step(1);
        ASSERT_FALSE(hamster.wasKicked);
    }
}

TEST(Hamster, WithoutTargetsItNeverWalks) {
    SceneFixture scene([](engine::Scene& s) {
        BuildRun(s);
        s.Find("/Hamster")->GetComponent<game::Hamster>()->targets.clear();
    });
    const Vec3 start = scene.Find("/Hamster")->GetTransform().Position();
    scene.StepSeconds(1.0f);
    EXPECT_LT(glm::length(scene.Find("/Hamster")->GetTransform().Position() - start), 0.01f);
}
