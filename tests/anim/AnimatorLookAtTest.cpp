// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "tests/anim/HumanoidRig.h"
#include "tests/support/SceneFixture.h"

using engine::Animator;
using engine::HumanBone;
using engine::Vec3;
using testing_support::BuildHumanoid;
using testing_support::SceneFixture;

namespace {
// Asks for a look-at in each IK pass while `active`.
class Watcher final : public engine::Component {
public:
    bool active = true;
    Vec3 target{0.0f};
    float bodyWeight = 0.0f;
    float clampWeight = 0.5f;
    int passes = 0;
    // -1 until the first pass, so that a check for layer 0 cannot pass by default.
    int lastLayer = -1;

private:
    // The look-at is asked for again in each pass; once active is false the request stops and the
    // head has to return to the animated pose.
    void OnAnimatorIk(int layer) override {
        ++passes;
        lastLayer = layer;
        if (!active) return;
        auto* animator = GetComponent<Animator>();
        animator->SetLookAtWeight(1.0f, bodyWeight, 1.0f, 0.0f, clampWeight);
        animator->SetLookAtPosition(target);
    }
};

struct LookAt : ::testing::Test {
    SceneFixture scene{[](engine::Scene& s) {
        BuildHumanoid(s, "Granny", {0.0f, 0.0f, 0.0f}).AddComponent<Watcher>();
    }};
    Animator& animator = *scene.Find<Animator>("/Granny");
    Watcher& watcher = *scene.Find<Watcher>("/Granny");
    engine::Transform& head = *animator.GetBoneTransform(HumanBone::Head);

    // Degrees between the head's forward and the line from its present position; the position is
    // read afresh because a turning spine moves the head.
    float HeadAngleTo(Vec3 point) const {
        return engine::AngleBetween(head.Forward(), point - head.Position());
    }
};
}  // namespace

TEST_F(LookAt, TurnsTheHeadTowardThePoint) {
    // Seen from the character at the origin the point lies atan(1.5 / 1), about 56 degrees, to the
    // side, which is why more than 40 is expected below.
    watcher.target = {1.5f, 1.8f, 1.0f};
    scene.Step();
    EXPECT_EQ(watcher.passes, 1);
    EXPECT_EQ(watcher.lastLayer, 0);
    EXPECT_LT(HeadAngleTo(watcher.target), 1.0f);
    EXPECT_GT(engine::AngleBetween(head.Forward(), engine::kForward), 40.0f);
}

// These are world rotations, so the neck's angle includes what the spine below it already turned;
// that makes it the larger one.
TEST_F(LookAt, NeckAndSpineTakeALittleOfTheTurn) {
    watcher.target = {-2.0f, 1.6f, 1.0f};
    watcher.bodyWeight = 1.0f;
    scene.Step();
    const float spine =
        engine::AngleBetween(animator.GetBoneTransform(HumanBone::Spine)->Rotation(), engine::kIdentity);
    const float neck =
        engine::AngleBetween(animator.GetBoneTransform(HumanBone::Neck)->Rotation(), engine::kIdentity);
    EXPECT_GT(spine, 3.0f);
    EXPECT_GT(neck, spine);
    EXPECT_LT(HeadAngleTo(watcher.target), 1.0f);
}

TEST_F(LookAt, TheClampLimitsHowFarTheHeadTurns) {
    watcher.target = {0.0f, 1.6f, -5.0f};  // straight behind
    watcher.clampWeight = 0.5f;            // up to 90 degrees
    scene.Step();
    EXPECT_NEAR(engine::AngleBetween(head.Forward(), engine::kForward), 90.0f, 1.0f);
}

TEST_F(LookAt, WithoutALookAtTheHeadGoesBackToTheAnimatedPose) {
    watcher.target = {1.5f, 1.8f, 1.0f};
    // Several steps first, so the head is turned before the request ends; a single step without it
    // must be enough to undo the turn.
    scene.Step(5);
    watcher.active = false;
    scene.Step();
    // Neck and head are not animated: they carry the chest's breathing only.
    EXPECT_LT(engine::AngleBetween(head.Rotation(), animator.GetBoneTransform(HumanBone::Chest)->Rotation()),
              0.01f);
}

// The role lookup returns the node's own transform, compared by address; a role the rig does not
// map gives null, which callers have to check.
TEST_F(LookAt, BonesAreFoundByRoleAndUnmappedOnesAreNull) {
    EXPECT_EQ(animator.GetBoneTransform(HumanBone::RightFoot),
              &scene.Find("/Granny/Hips/RightUpperLeg/RightLowerLeg/RightFoot")->GetTransform());
    EXPECT_EQ(animator.GetBoneTransform(HumanBone::LeftToes), nullptr);
}
