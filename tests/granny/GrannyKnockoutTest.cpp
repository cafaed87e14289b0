// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "tests/granny/GrannyTestScene.h"

using engine::Vec3;
using game::GrannyMood;
using granny_test::House;
using testing_support::SceneFixture;

namespace {
// The head collider is on, every other collider of her body is `others`.
void ExpectColliders(House& house, bool others) {
    for (engine::Collider* c : house.grannyNode.GetComponentsInChildren<engine::Collider>()) {
        const bool head = c->GetNode().CompareTag("GrannyHead");
        EXPECT_EQ(c->IsEnabled(), head || others) << c->GetNode().Name();
    }
}
// The fall is measured at the hips because the ragdoll moves the bones while her root node stays
// where she was struck.
Vec3 Hips(House& house) { return house.scene.Find("/Granny/Hips")->GetTransform().Position(); }
}  // namespace

TEST(GrannyKnockout, StandingOnlyHerHeadCanBeTouched) {
    House house;
    house.scene.Step();
    ExpectColliders(house, false);
    EXPECT_FALSE(house.ragdoll.IsRagdoll());
}

TEST(GrannyKnockout, SavesThePoseDropsAsARagdollAndGetsUpWhereSheWasStruckTwentySecondsLater) {
    House house;
    game::GrannySandbox& g = house.granny;
    house.HoldStill();
    house.granny.ChasePlayerCat();  // the suspense plays, so the knock-out's calm music can be heard
    house.scene.Step();
    const Vec3 struckAt = house.GrannyPosition();
    const Vec3 hipsAt = Hips(house);
    const std::vector<engine::RigidBody*> parts = house.ragdoll.Bodies();
    ASSERT_FALSE(parts.empty());
    const double bumpAt = engine::Time::Now();
    g.HitByCat();

    // There is one saved position per ragdoll body, in the order of Bodies(). No step has run
    // since the hit, so the bodies are still where they were saved and can be compared directly.
    ASSERT_EQ(g.rigPositions.size(), parts.size());
    EXPECT_LT(glm::distance(g.rigPositions[0], parts[0]->GetTransform().Position()), 1e-5f);
    EXPECT_TRUE(g.knockout);
    EXPECT_TRUE(house.ragdoll.IsRagdoll());
    EXPECT_FALSE(house.animator.IsEnabled());
    for (engine::RigidBody* part : parts) EXPECT_FALSE(part->IsKinematic());
    ExpectColliders(house, true);
    EXPECT_TRUE(house.agent.IsStopped());
    EXPECT_FALSE(g.catSpotted);

    house.scene.StepSeconds(3.0f);
    EXPECT_LT(Hips(house).y, hipsAt.y - 0.3f) << "she collapsed";
    const std::vector<Vec3> saved = g.rigPositions;
    // Saving again now would replace the standing pose with the one on the floor, and she would
    // later be restored lying down.
    g.HitByCat();  // a second bump while she lies changes nothing
    EXPECT_EQ(g.rigPositions, saved);
    g.CallGranny({5.0f, 0.0f, 5.0f});  // flags change, nothing moves
    EXPECT_TRUE(g.chasingCat);
    const float fellTo = Hips(house).y;

    // Steps by whatever is missing up to 19.9 s after the bump, so the steps already taken above
    // do not shift the check.
    house.scene.StepSeconds(bumpAt + 19.9f - engine::Time::Now());
    EXPECT_TRUE(g.knockout);
    EXPECT_NEAR(Hips(house).y, fellTo, 0.05f) << "no restore before 20 s";
    EXPECT_LT(glm::distance(house.GrannyPosition(), struckAt), 1e-4f);
    // This is about 20.5 s after the bump, half way through the one-second restore: her hips have
    // risen, but the knock-out still holds.
    house.scene.StepSeconds(0.6f);
    EXPECT_TRUE(g.knockout) << "the restore takes a second";
    EXPECT_GT(Hips(house).y, fellTo) << "on her way up";

    ASSERT_TRUE(house.StepUntil([&] { return !g.knockout; }, 1.0f));
    // 20 s on the floor plus 1 s of getting up make 21 s, with two steps allowed for changes that
    // are only noticed on a step.
    EXPECT_NEAR(engine::Time::Now() - bumpAt, 21.0f, 2.0f * SceneFixture::kStep);
    EXPECT_FALSE(house.ragdoll.IsRagdoll());
    EXPECT_TRUE(house.animator.IsEnabled());
    ExpectColliders(house, false);
    EXPECT_FALSE(house.agent.IsStopped());
    EXPECT_LT(glm::distance(Hips(house), hipsAt), 0.05f) << "up where she was struck";
    // Getting up ends in a call to the place where she already stands, so she arrives without
    // walking and goes on to the lookout within two steps.
    EXPECT_LT(glm::distance(g.callPoint, struckAt), 1e-4f) << "called to her own position";
    EXPECT_EQ(g.WorkingMood(), GrannyMood::Angry);
    EXPECT_TRUE(house.pan.IsActiveSelf());
    house.scene.Step(2);
    EXPECT_TRUE(g.lookout) << "she is at the call point at once";
}

TEST(GrannyKnockout, TheDebugKeysStillWorkButNothingElseRuns) {
    House house;
    house.HoldStill();
    house.granny.HitByCat();
    house.scene.Step();
    house.scene.Key("R", true);
    house.scene.Step();
    house.scene.Key("R", false);
    EXPECT_TRUE(house.granny.chasingCat);
    // With the face running, thirty steps of anger would bring the brows to about 50, so a weight
    // of 0 shows that it is held back during the knock-out.
    house.scene.Step(30);
    const engine::MeshRenderer& brows = *house.scene.Find<engine::MeshRenderer>("/Granny/Hips/Spine/Chest/Neck/Head/Brows");
    EXPECT_EQ(brows.GetBlendShapeWeight(0), 0.0f) << "no face while she lies";
}

TEST(GrannyKnockout, WithoutRigidBodiesSheStaysDown) {
    granny_test::Layout layout;
    layout.ragdollBodies = false;
    House house(layout);
    house.HoldStill();
    // Confirms the premise: with bodies present she would get up as usual and the test would be
    // checking something else.
    ASSERT_TRUE(house.ragdoll.Bodies().empty());
    house.granny.HitByCat();
    // 23 s is longer than the 21 s an ordinary knock-out takes, so a recovery would have finished
    // by now.
    house.scene.StepSeconds(23.0f);
    EXPECT_TRUE(house.granny.knockout);
}
