// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/CameraBrain.h"
#include "engine/render/CameraNoise.h"
#include "engine/render/VirtualCamera.h"
#include "tests/support/SceneFixture.h"

using engine::Vec3;

namespace {
// Two virtual cameras apart from each other, looking different ways, and a main camera with a brain.
void BuildRig(engine::Scene& s) {
    // CamA keeps the default rotation and starts with the higher priority, so the first step of
    // each test shows it unless the test changes the rig first.
    engine::Node& a = s.CreateNode("CamA");
    a.GetTransform().SetPosition({0.0f, 1.0f, 0.0f});
    a.AddComponent<engine::VirtualCamera>().priority = 10;
    // Both cameras carry noise at zero gain, so the tests can compare positions exactly.
    a.AddComponent<engine::CameraNoise>().amplitudeGain = 0.0f;
    engine::Node& b = s.CreateNode("CamB");
    b.GetTransform().SetPosition({4.0f, 2.0f, -3.0f});
    b.GetTransform().SetRotation(engine::EulerDegrees(10.0f, 90.0f, 0.0f));
    engine::VirtualCamera& cb = b.AddComponent<engine::VirtualCamera>();
    cb.priority = 0;
    // Differs from CamA's so that a finished blend can be told by the field of view as well as by
    // the position.
    cb.fieldOfView = 40.0f;
    b.AddComponent<engine::CameraNoise>().amplitudeGain = 0.0f;
    engine::Node& main = s.CreateNode("Main");
    main.SetTag("MainCamera");
    main.AddComponent<engine::Camera>();
    // In seconds: at 1/60 s a step, a blend takes 30 steps.
    main.AddComponent<engine::CameraBrain>().defaultBlend = 0.5f;
}

class CameraBrainTest : public ::testing::Test {
protected:
    testing_support::SceneFixture scene{BuildRig};
    // The path has to name a node of the rig with a VirtualCamera on it, because the result is
    // dereferenced at once. Brain() and the two Main readers rely on the rig in the same way.
    engine::VirtualCamera& Cam(const char* path) { return *scene.Find<engine::VirtualCamera>(path); }
    engine::CameraBrain& Brain() { return *scene.Find<engine::CameraBrain>("/Main"); }
    Vec3 MainPosition() { return scene.Find("/Main")->GetTransform().Position(); }
    float MainFov() { return scene.Find<engine::Camera>("/Main")->fieldOfView; }
    // The manager's switch: the chosen camera to 10, the other to 0.
    void Choose(const char* chosen, const char* other) {
        // Only the priorities change here; the brain acts on them in the next Step().
        Cam(chosen).priority = 10;
        Cam(other).priority = 0;
    }
};
}  // namespace

TEST_F(CameraBrainTest, ShowsTheHighestPriorityAndSwitchesWhenItChanges) {
    scene.Step();
    EXPECT_EQ(Brain().ActiveVirtualCamera(), &Cam("/CamA"));
    EXPECT_EQ(MainPosition(), Vec3(0.0f, 1.0f, 0.0f));
    Choose("/CamB", "/CamA");
    scene.Step();
    EXPECT_EQ(Brain().ActiveVirtualCamera(), &Cam("/CamB"));
    EXPECT_TRUE(Brain().IsBlending());
}

TEST_F(CameraBrainTest, ReachesTheNewCameraExactlyAtTheEndOfAHalfSecondBlend) {
    scene.Step();
    Choose("/CamB", "/CamA");
    scene.Step();  // the switch: the blend starts from the old view
    // The step that notices the switch has not moved yet: the view is still exactly CamA's, so the
    // 30 steps of the blend are counted from the next one.
    EXPECT_EQ(MainPosition(), Vec3(0.0f, 1.0f, 0.0f));
    // Starts at the full way between the cameras, (4, 1, -3), about 5.1 long.
    float lastDistance = glm::distance(MainPosition(), Vec3(4.0f, 2.0f, -3.0f));
    // Frames 1 to 29 must each come strictly nearer without arriving. After the last of them 29/60
    // s, about 0.483 s, has passed and the blend is still running.
    for (int frame = 1; frame < 30; ++frame) {
        scene.Step();
        const float distance = glm::distance(MainPosition(), Vec3(4.0f, 2.0f, -3.0f));
        EXPECT_LT(distance, lastDistance) << "frame " << frame;
        EXPECT_GT(distance, 1e-3f) << "arrived early, frame " << frame;
        lastDistance = distance;
    }
    EXPECT_TRUE(Brain().IsBlending());
    scene.Step();  // 30 frames of 1/60 s: 0.5 s
    EXPECT_FALSE(Brain().IsBlending());
    EXPECT_EQ(MainPosition(), Vec3(4.0f, 2.0f, -3.0f));
    EXPECT_FLOAT_EQ(MainFov(), 40.0f);
    // The rotation is compared by the angle between the two, which leaves room for rounding, while
    // the position above must match exactly.
    EXPECT_LT(engine::AngleBetween(scene.Find("/Main")->GetTransform().Rotation(), engine::EulerDegrees(10.0f, 90.0f, 0.0f)),
              0.01f);
}

TEST_F(CameraBrainTest, EasesInAndOut) {
    scene.Step();
    Choose("/CamB", "/CamA");
    scene.Step();
    // One entry for each of the 30 steps of the blend, so index 15 is the step just past the half.
    // A linear blend would cover about 5.1 / 30 = 0.17 in every step and fail both checks below.
    std::vector<float> travelled;
    Vec3 last = MainPosition();
    for (int frame = 0; frame < 30; ++frame) {
        scene.Step();
        travelled.push_back(glm::distance(MainPosition(), last));
        last = MainPosition();
    }
    // Slow at both ends, fastest in the middle.
    EXPECT_LT(travelled.front(), travelled[15] * 0.25f);
    EXPECT_LT(travelled.back(), travelled[15] * 0.25f);
}

TEST_F(CameraBrainTest, ABlendOfZeroCuts) {
    // With no blend the step that notices the switch already shows CamB's exact position, where a
    // half second blend would still show CamA's.
    Brain().defaultBlend = 0.0f;
    scene.Step();
    Choose("/CamB", "/CamA");
    scene.Step();
    EXPECT_FALSE(Brain().IsBlending());
    EXPECT_EQ(MainPosition(), Vec3(4.0f, 2.0f, -3.0f));
}

TEST_F(CameraBrainTest, ADisabledCameraIsNeverShown) {
    // CamA keeps its priority of 10 against CamB's 0, so only its being disabled can let CamB win.
    Cam("/CamA").SetEnabled(false);
    scene.Step();
    EXPECT_EQ(Brain().ActiveVirtualCamera(), &Cam("/CamB"));
}

TEST_F(CameraBrainTest, FollowsItsTargetWithTheOffsetInTheTargetsFrame) {
    engine::Node& target = scene.GetScene().CreateNode("Target");
    target.GetTransform().SetPosition({1.0f, 0.5f, 1.0f});
    target.GetTransform().SetRotation(engine::EulerDegrees(0.0f, 90.0f, 0.0f));
    Cam("/CamA").follow = &target;
    // The offset is turned with the target before it is added: (0, 0.2, 1) becomes (1, 0.2, 0),
    // and from (1, 0.5, 1) that gives (2, 0.7, 1). Added along the world's axes it would give (1,
    // 0.7, 2), which the checks on x and z refuse.
    Cam("/CamA").followOffset = {0.0f, 0.2f, 1.0f};
    scene.Step();
    // Yawed 90 degrees, the target's forward is +x.
    const Vec3 p = MainPosition();
    EXPECT_NEAR(p.x, 2.0f, 1e-5f);
    EXPECT_NEAR(p.y, 0.7f, 1e-5f);
    EXPECT_NEAR(p.z, 1.0f, 1e-5f);
}

TEST_F(CameraBrainTest, NoiseShakesOnlyWithAnAmplitudeGain) {
    engine::CameraNoise& noise = *scene.Find<engine::CameraNoise>("/CamA");
    // The frequency is up in both halves of the test, so the amplitude alone decides whether the
    // view moves.
    noise.frequencyGain = 1.0f;
    noise.amplitudeGain = 0.0f;
    for (int frame = 0; frame < 60; ++frame) {
        scene.Step();
        // An ASSERT, so that a drifting view stops the test at its first bad frame instead of
        // reporting up to sixty.
        ASSERT_EQ(MainPosition(), Vec3(0.0f, 1.0f, 0.0f)) << "frame " << frame;
        ASSERT_EQ(scene.Find("/Main")->GetTransform().Rotation(), engine::kIdentity) << "frame " << frame;
    }
    noise.amplitudeGain = 5.0f;
    float moved = 0.0f;
    for (int frame = 0; frame < 60; ++frame) {
        scene.Step();
        // Keeps the largest offset over the sixty frames, since a single frame of noise may happen
        // to lie close to the rest position.
        moved = std::max(moved, glm::distance(MainPosition(), Vec3(0.0f, 1.0f, 0.0f)));
    }
    EXPECT_GT(moved, 0.005f);
}
