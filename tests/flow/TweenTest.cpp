// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/flow/Tween.h"
#include "engine/scene/Scene.h"
#include "tests/support/SceneFixture.h"

using engine::Vec3;
using testing_support::SceneFixture;

// Runs tweens on a scene stepped by hand and checks where values end and how often completion
// callbacks fire. Each test starts a tween on a node or a plain float, steps the scene, then
// compares the result, covering normal ends, both kinds of kill, a destroyed target and a zero
// duration. Callbacks capture local counters by reference, so those locals must outlive the
// stepping.
TEST(Tween, EndsExactlyOnItsTargetAndCallsBackOnce) {
    SceneFixture scene;
    engine::Node& node = scene.GetScene().CreateNode("N");
    int callbacks = 0;
    // 0.3 s is not a whole number of 1/60 s frames: the last step must land on the target, not past it.
    engine::tween::Move(node, {1.0f, 2.0f, 3.0f}, 0.3f).OnComplete([&] { ++callbacks; });
    // 0.31 s is 18.6 steps of 1/60 s, so the nineteenth step passes the end and must be clamped
    // for the exact comparison below to hold.
    engine::tween::Scale(node, Vec3{0.5f}, 0.31f).SetEase(engine::Ease::InOutSine);
    scene.StepSeconds(0.15f);
    const Vec3 halfway = node.GetTransform().Position();
    EXPECT_GT(halfway.x, 0.0f);
    EXPECT_LT(halfway.x, 1.0f);
    scene.StepSeconds(0.5f);
    EXPECT_EQ(node.GetTransform().Position(), Vec3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(node.GetTransform().LocalScale(), Vec3(0.5f));
    EXPECT_EQ(callbacks, 1);
    scene.Step(10);
    EXPECT_EQ(callbacks, 1);
}

TEST(Tween, AnyFloatFromItsCurrentValueAndKill) {
    SceneFixture scene;
    engine::Node& owner = scene.GetScene().CreateNode("Owner");
    float volume = 0.25f;
    int done = 0;
    auto handle = engine::tween::Float(
        scene.GetScene(), owner, [&] { return volume; }, [&](float v) { volume = v; }, 1.0f, 1.0f);
    handle.OnComplete([&] { ++done; });
    // One short step from 0.25 must already be above 0.25; a tween that ignored the getter and
    // started from 0 would still be far below it.
    scene.Step(1);
    EXPECT_GT(volume, 0.25f);
    handle.Kill();
    const float killedAt = volume;
    scene.StepSeconds(2.0f);
    EXPECT_EQ(volume, killedAt);
    EXPECT_EQ(done, 0);
    EXPECT_FALSE(handle.IsActive());

    // Kill with completion jumps to the end and calls back.
    auto second = engine::tween::Value(scene.GetScene(), owner, 0.0f, 4.0f, 5.0f, [&](float v) { volume = v; });
    second.OnComplete([&] { ++done; });
    scene.Step(1);
    // After one step of a 5 s tween the value is still near 0, so the 4.0 below can only come from
    // this call.
    second.Kill(true);
    EXPECT_EQ(volume, 4.0f);
    EXPECT_EQ(done, 1);
}

TEST(Tween, DiesQuietlyWithItsTarget) {
    SceneFixture scene;
    engine::Node& node = scene.GetScene().CreateNode("N");
    int callbacks = 0;
    engine::tween::LocalMove(node, {5.0f, 0.0f, 0.0f}, 1.0f).OnComplete([&] { ++callbacks; });
    scene.Step(2);
    node.Destroy();
    // Two seconds outlast the 1 s tween, so a completion that survived the node would have shown
    // up by now.
    scene.StepSeconds(2.0f);
    EXPECT_EQ(callbacks, 0);
    EXPECT_EQ(scene.GetScene().Tweens().Count(), 0u);
}

TEST(Tween, ZeroDurationCompletesOnTheNextStep) {
    SceneFixture scene;
    engine::Node& node = scene.GetScene().CreateNode("N");
    int callbacks = 0;
    engine::tween::Move(node, {0.0f, 1.0f, 0.0f}, 0.0f).OnComplete([&] { ++callbacks; });
    // Completion has to wait for a step: OnComplete is attached only after Move returns, so
    // finishing inside Move would lose the callback.
    EXPECT_EQ(callbacks, 0);
    scene.Step(1);
    EXPECT_EQ(node.GetTransform().Position().y, 1.0f);
    EXPECT_EQ(callbacks, 1);
}
