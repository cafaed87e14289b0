// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/nav/NavAgent.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/granny/GrannySandbox.h"
#include "tests/house/HouseScene.h"

using engine::Vec3;
using house_tests::HouseScene;

namespace {
// Counts the footfalls of the walking clip, as the granny's behaviour will play them.
class FootstepCounter final : public engine::Component {
public:
    int steps = 0;
    void PlayFootstepSound() { ++steps; }
    // Puts the method in the table under its name, so it can be called by something that knows
    // nothing but that name. The test never calls it itself; a count above zero shows the call
    // came from the running scene.
    static const engine::FieldTable& Fields() {
        static const engine::FieldTable table =
            engine::FieldTable::Of<FootstepCounter>()
                .Operation("PlayFootstepSound", &FootstepCounter::PlayFootstepSound)
                .Build();
        return table;
    }
};

// Distance over the floor plan: both heights are set to zero, so a marker placed above or below
// her feet adds nothing.
float Flat(Vec3 a, Vec3 b) {
    return glm::distance(Vec3(a.x, 0.0f, a.z), Vec3(b.x, 0.0f, b.z));
}
}  // namespace

TEST(GrannyWalk, WalksFromTheKitchenChairToTheWindowInHerWalkAndArrives) {
    engine::ComponentRegistry::Add<FootstepCounter>("HouseTestFootstepCounter");
    HouseScene scene("SandboxScene");
    ASSERT_TRUE(scene.loaded);
    engine::Node* granny = scene.Find("/Cast/Granny");
    ASSERT_NE(granny, nullptr);
    auto* agent = granny->GetComponent<engine::NavAgent>();
    auto* animator = granny->GetComponent<engine::Animator>();
    ASSERT_NE(agent, nullptr);
    ASSERT_NE(animator, nullptr);
    auto& steps = granny->AddComponent<FootstepCounter>();
    // The walk is driven by hand here: her routine would sit her down at the chair.
    granny->GetComponent<game::GrannySandbox>()->SetEnabled(false);

    const Vec3 chair = scene.Find("/House/RoutinePoints/KitchenChair")->GetTransform().Position();
    const Vec3 window = scene.Find("/House/RoutinePoints/Window")->GetTransform().Position();
    scene.Step(2);
    // The warp gives the walk a known start. The steps after it let the scene take up the new
    // position before it is read.
    ASSERT_TRUE(agent->Warp(chair));
    scene.Step(2);
    EXPECT_LT(Flat(granny->GetTransform().Position(), chair), 0.7f) << "point 0 is on her reach of the mesh";

    animator->SetTrigger("walk");
    ASSERT_TRUE(agent->SetDestination(window));
    int walkingFrames = 0;
    int frames = 0;
    // Forty seconds turned into frames, so a granny who gets stuck ends the loop and fails the
    // arrival check instead of hanging the test.
    const int limit = static_cast<int>(40.0f / HouseScene::kStep);
    bool arrived = false;
    for (; frames < limit && !arrived; ++frames) {
        scene.Step();
        walkingFrames += animator->GetCurrentStateInfo(0).IsName("Walk") ? 1 : 0;
        // The distance left says nothing while the path is still being worked out, so that is
        // asked first. The measured distance to the window is needed as well: a path that ends
        // short of it would also run down to zero.
        arrived = !agent->PathPending() && agent->RemainingDistance() <= agent->stoppingDistance + 0.05f &&
                  Flat(granny->GetTransform().Position(), window) < 0.7f;
    }
    ASSERT_TRUE(arrived) << "she stands at " << granny->GetTransform().Position().x << ", "
                         << granny->GetTransform().Position().z << " after " << frames * HouseScene::kStep
                         << " s";
    // Whole-number arithmetic: 601 frames ask for more than 450. The remaining quarter leaves room
    // for blending into the walk.
    EXPECT_GT(walkingFrames, frames * 3 / 4) << "the walk plays all the way";
    const float seconds = frames * HouseScene::kStep;
    EXPECT_GT(seconds, 4.0f) << "a shuffling granny needs a while across the house";
    // One footfall per 1.2 seconds is the least accepted, rounded down: a walk of 9 seconds gives
    // 7.5 and so needs 7.
    EXPECT_GE(steps.steps, static_cast<int>(seconds / 1.2f)) << "two footfalls each walk cycle";
    EXPECT_NEAR(granny->GetTransform().Position().y, 0.0f, 0.1f) << "she walks on the floor";
}
