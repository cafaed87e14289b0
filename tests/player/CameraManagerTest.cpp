// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/render/CameraBrain.h"
#include "engine/render/CameraNoise.h"
#include "engine/render/VirtualCamera.h"
#include "engine/scene/Scene.h"
#include "game/player/CameraManager.h"
#include "tests/support/SceneFixture.h"

using game::CameraManager;
using testing_support::SceneFixture;

namespace {
// Three virtual cameras, the last two sharing a name, with the manager listing them in that order.
void Rig(engine::Scene& s) {
    s.CreateNode("Main").AddComponent<engine::CameraBrain>();
    auto& manager = s.CreateNode("Manager").AddComponent<CameraManager>();
    manager.cameraBrain = s.Find("/Main")->GetComponent<engine::CameraBrain>();
    // Despite its name this is how long a shake lasts, in seconds; the shake tests below are timed
    // against this half second.
    manager.shakeStrengh = 0.5f;
    // The repeated name lets the tests tell the two ways of switching apart: index 1 raises one
    // BoxCamera, the name raises both.
    for (const char* name : {"PlayerFollowCamera", "BoxCamera", "BoxCamera"}) {
        engine::Node& camera = s.CreateNode(name);
        camera.AddComponent<engine::VirtualCamera>();
        camera.AddComponent<engine::CameraNoise>();
        manager.cameras.emplace_back(&camera);
    }
}

// The order of the members matters: the scene has to be built, and the manager in it, before
// Instance is dereferenced to bind the reference.
struct CameraRig {
    SceneFixture scene{Rig};
    CameraManager& manager = *CameraManager::Instance;
    CameraRig() { scene.Step(1); }
    // The result follows the manager's own list, so {0, 10, 0} means that the camera at index 1 is
    // selected.
    std::vector<int> Priorities() const {
        std::vector<int> out;
        for (const auto& camera : manager.cameras) out.push_back(camera->GetComponent<engine::VirtualCamera>()->priority);
        return out;
    }
    std::vector<float> Amplitudes() const {
        std::vector<float> out;
        for (const auto& camera : manager.cameras) out.push_back(camera->GetComponent<engine::CameraNoise>()->amplitudeGain);
        return out;
    }
};
using Priorities = std::vector<int>;
}  // namespace

TEST(CameraManager, SwitchesByIndexAtOnce) {
    CameraRig rig;
    // No frame runs between the call and the check, so the priorities have to change inside
    // SetCamera itself.
    rig.manager.SetCamera(1);
    EXPECT_EQ(rig.Priorities(), (Priorities{0, 10, 0}));
    rig.manager.SetCamera(0);
    EXPECT_EQ(rig.Priorities(), (Priorities{10, 0, 0}));
    rig.manager.SetCamera(7);  // no such camera: nothing changes, one line in the log
    rig.manager.SetCamera(7);
    EXPECT_EQ(rig.Priorities(), (Priorities{10, 0, 0}));
    EXPECT_EQ(rig.scene.Log().Count("no camera at index 7"), 1);
    rig.scene.Step(1);
    EXPECT_EQ(rig.scene.GetScene().Find("/Main")->GetComponent<engine::CameraBrain>()->ActiveVirtualCamera(),
              rig.manager.cameras[0]->GetComponent<engine::VirtualCamera>());
}

TEST(CameraManager, SwitchesByNameOnlyAfterTheDelayAlsoForZero) {
    CameraRig rig;
    rig.manager.SetCamera(0);
    rig.manager.SetCamera("BoxCamera", 0.0f);
    EXPECT_EQ(rig.Priorities(), (Priorities{10, 0, 0}));  // never within the call
    rig.scene.Step(1);
    EXPECT_EQ(rig.Priorities(), (Priorities{0, 10, 10}));  // every camera of that name

    rig.manager.SetCamera("PlayerFollowCamera", 0.5f);
    // The two steps bracket the delay: 0.45 s is still short of 0.5, and 0.1 more makes 0.55, just
    // past it.
    rig.scene.StepSeconds(0.45f);
    EXPECT_EQ(rig.Priorities(), (Priorities{0, 10, 10}));
    rig.scene.StepSeconds(0.1f);
    EXPECT_EQ(rig.Priorities(), (Priorities{10, 0, 0}));

    rig.manager.SetCamera("playerfollowcamera", 0.0f);  // names match exactly
    rig.scene.Step(1);
    // An unknown name differs from an unknown index: it matches no camera, so every priority drops
    // to 0 and none stays selected.
    EXPECT_EQ(rig.Priorities(), (Priorities{0, 0, 0}));
}

// Delayed switches share one pending name, which is read when a delay runs out and not when the
// call is made. At 0.25 s the 0.2 s switch has fired; had it kept its own name, the priorities
// would be {0, 10, 10}.
TEST(CameraManager, TwoPendingSwitchesBothTakeTheLaterName) {
    CameraRig rig;
    rig.manager.SetCamera("BoxCamera", 0.2f);
    rig.manager.SetCamera("PlayerFollowCamera", 0.5f);
    // Selecting index 1 puts the priorities at {0, 10, 0}, so that the delayed switch shows as a
    // change. It does not cancel the pending ones.
    rig.manager.SetCamera(1);
    rig.scene.StepSeconds(0.25f);
    EXPECT_EQ(rig.Priorities(), (Priorities{10, 0, 0}));  // the first delayed switch selects the later name
    // Moved off the first camera again, or the second switch, due at 0.5 s and checked at 0.55 s,
    // could fail to fire unnoticed.
    rig.manager.SetCamera(1);
    rig.scene.StepSeconds(0.3f);
    EXPECT_EQ(rig.Priorities(), (Priorities{10, 0, 0}));
}

TEST(CameraManager, ShakesEveryCameraUntilExactlyItsDuration) {
    CameraRig rig;
    EXPECT_EQ(rig.Amplitudes(), (std::vector<float>{0.0f, 0.0f, 0.0f}));
    rig.manager.ShakeCamera();
    rig.scene.Step(15);  // a quarter of a second, exactly
    EXPECT_EQ(rig.Amplitudes(), (std::vector<float>{5.0f, 5.0f, 5.0f}));
    EXPECT_FLOAT_EQ(rig.manager.cameras[2]->GetComponent<engine::CameraNoise>()->frequencyGain, 1.0f);

    // Hold the clock so that the elapsed time stays as it is.
    engine::Time::SetTimeScale(0.0f);
    // The same difference as a float, so that the durations set below can sit exactly on it or one
    // float above it.
    const float elapsed = static_cast<float>(engine::Time::Now() - rig.manager.shakeTime);
    ASSERT_EQ(elapsed, 0.25f);
    // With the clock held, the duration is moved past the elapsed time instead of the other way
    // round. A shake goes on only while elapsed is strictly less than the duration: 0.25 against
    // the next float up continues, 0.25 against 0.25 ends.
    rig.manager.shakeStrengh = std::nextafter(elapsed, 1.0f);
    rig.scene.Step(1);
    EXPECT_TRUE(rig.manager.shake);  // a hair longer than the elapsed time: still shaking
    rig.manager.shakeStrengh = elapsed;
    rig.scene.Step(1);
    EXPECT_FALSE(rig.manager.shake);  // equal: over
    EXPECT_EQ(rig.Amplitudes(), (std::vector<float>{0.0f, 0.0f, 0.0f}));
    EXPECT_FLOAT_EQ(rig.manager.cameras[0]->GetComponent<engine::CameraNoise>()->frequencyGain, 0.0f);
}

// Elapsed time is never less than a duration of 0, so the first update already ends the shake and
// leaves the noise at zero.
TEST(CameraManager, AShakeOfNoDurationEndsWithoutShaking) {
    CameraRig rig;
    rig.manager.shakeStrengh = 0.0f;
    rig.manager.ShakeCamera();
    rig.scene.Step(1);
    EXPECT_FALSE(rig.manager.shake);
    EXPECT_EQ(rig.Amplitudes(), (std::vector<float>{0.0f, 0.0f, 0.0f}));
}

TEST(CameraManager, ASecondShakeRestartsTheTimer) {
    CameraRig rig;
    rig.manager.ShakeCamera();
    rig.scene.StepSeconds(0.4f);
    rig.manager.ShakeCamera();
    // This is 0.7 s after the first call but 0.3 s after the second, so the shake is alive only if
    // the second call moved the start time. A further 0.25 s makes 0.55, past the half second.
    rig.scene.StepSeconds(0.3f);
    EXPECT_TRUE(rig.manager.shake);
    rig.scene.StepSeconds(0.25f);
    EXPECT_FALSE(rig.manager.shake);
}

TEST(CameraManager, GivesTheTransformOfTheCameraAtAnIndex) {
    CameraRig rig;
    // Comparing addresses shows that the camera's own transform is returned, not a copy. The
    // cameras are never placed apart, so comparing positions would not tell index 1 from the
    // others.
    EXPECT_EQ(&rig.manager.GetCameraTransform(1), &rig.manager.cameras[1]->GetTransform());
}
