// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Time.h"
#include "game/player/FirstPersonController.h"
#include "tests/player/PlayerTestScene.h"
#include "tests/support/SceneFixture.h"

using engine::Vec2;
using engine::Vec3;
using game::FirstPersonController;
using testing_support::SceneFixture;

namespace {
void Room(engine::Scene& s) {
    player_test::Floor(s);
    player_test::Cat(s, {0.0f, 0.05f, 0.0f});
}

struct CatRig {
    SceneFixture scene;
    FirstPersonController& controller = *FirstPersonController::Instance;
    game::TovrinInputs& input = *controller.GetComponent<game::TovrinInputs>();
    engine::Transform& body = controller.GetTransform();

    // Frames `step` seconds long.
    explicit CatRig(float step = SceneFixture::kStep) : scene(Room, 1, step) { scene.Step(10); }  // settled

    float HorizontalDistance(Vec3 a, Vec3 b) const { return std::hypot(a.x - b.x, a.z - b.z); }
    // Horizontal distance walked over `frames` frames.
    float Walk(int frames) {
        const Vec3 from = body.Position();
        scene.Step(frames);
        return HorizontalDistance(from, body.Position());
    }
};
}  // namespace

TEST(FirstPersonControllerSpeed, WalksAtMoveSpeedAndSprintsAtSprintSpeed) {
    CatRig cat;
    cat.input.move = {0.0f, 1.0f};
    cat.scene.Step(60);
    EXPECT_FLOAT_EQ(cat.controller._speed, 4.0f);
    EXPECT_NEAR(cat.Walk(30), 4.0f * 0.5f, 1e-3f);
    EXPECT_TRUE(cat.controller.pawsAnimator->GetBool("Run"));
    cat.input.sprint = true;
    cat.scene.Step(60);
    EXPECT_FLOAT_EQ(cat.controller._speed, 6.0f);
    EXPECT_NEAR(cat.Walk(30), 6.0f * 0.5f, 1e-3f);
}

TEST(FirstPersonControllerSpeed, RampsTowardTheTargetAndRoundsToThreeDecimals) {
    CatRig cat;
    cat.input.move = {0.0f, 1.0f};
    cat.scene.Step(1);
    // From rest: 0 + (4 - 0) * (1/60 * 10), rounded to three decimals.
    EXPECT_FLOAT_EQ(cat.controller._speed, 0.667f);
    float previous = cat.controller._speed;
    for (int frame = 0; frame < 30; ++frame) {
        cat.scene.Step(1);
        const float speed = cat.controller._speed;
        EXPECT_GE(speed, previous);
        EXPECT_FLOAT_EQ(speed * 1000.0f, std::round(speed * 1000.0f)) << "frame " << frame;
        previous = speed;
    }
    EXPECT_FLOAT_EQ(cat.controller._speed, 4.0f);  // within 0.1 of the target it snaps
}

TEST(FirstPersonControllerSpeed, SnapsToTheTargetWithinATenthAndApproachesItOutside) {
    CatRig cat;
    cat.input.move = {0.0f, 1.0f};
    cat.scene.Step(60);
    cat.controller.MoveSpeed = 4.09f;  // the walking speed is within 0.1: snap
    cat.scene.Step(1);
    EXPECT_FLOAT_EQ(cat.controller._speed, 4.09f);
    cat.scene.Step(5);
    cat.controller.MoveSpeed = 4.3f;  // 0.21 above: a sixth of the way, rounded
    cat.scene.Step(1);
    EXPECT_NEAR(cat.controller._speed, 4.125f, 1e-3f);
    EXPECT_FLOAT_EQ(cat.controller._speed * 1000.0f, std::round(cat.controller._speed * 1000.0f));
}

TEST(FirstPersonControllerSpeed, RoundsHalfwayCasesToEven) {
    // With the whole change in one frame the speed is the target times the stick's length, and these
    // lengths make it fall exactly halfway between two thousandths.
    struct Case {
        float stick;
        float expected;
    };
    const Case cases[] = {
        {0.015625f, 0.062f},   // 0.0625: 62.5 thousandths, down to the even 62
        {0.046875f, 0.188f},   // 0.1875: 187.5, up to the even 188
        {0.078125f, 0.312f},   // 0.3125: 312.5, down to 312
        {0.25f, 1.0f},         // no tie
    };
    for (const Case& c : cases) {
        CatRig cat;
        cat.input.analogMovement = true;
        cat.controller.SpeedChangeRate = 1000.0f;  // the factor clamps to 1
        cat.input.move = {c.stick, 0.0f};
        cat.scene.Step(1);
        EXPECT_FLOAT_EQ(cat.controller._speed, c.expected) << "stick " << c.stick;
    }
}

TEST(FirstPersonControllerSpeed, MovesDiagonallyAsFastAsStraightAhead) {
    CatRig straight;
    straight.input.move = {0.0f, 1.0f};
    straight.scene.Step(60);
    CatRig diagonal;
    diagonal.input.move = {1.0f, 1.0f};
    diagonal.scene.Step(60);
    EXPECT_NEAR(diagonal.Walk(30), straight.Walk(30), 1e-3f);
    const Vec3 at = diagonal.body.Position();
    EXPECT_NEAR(at.x, at.z, 1e-3f);  // right and forward alike
}

TEST(FirstPersonControllerSpeed, StopsInTheFirstFrameWithoutInput) {
    CatRig cat;
    cat.input.sprint = true;
    cat.input.move = {0.3f, 1.0f};
    cat.scene.Step(60);
    cat.input.move = {0.0f, 0.0f};
    EXPECT_FLOAT_EQ(cat.Walk(1), 0.0f);
    EXPECT_GT(cat.controller._speed, 1.0f);  // the speed still ramps down, but no step is taken
}

TEST(FirstPersonControllerJump, JumpsAgainWhileTheProbeTouchesAndFiresThePawsOnce) {
    CatRig cat;
    EXPECT_TRUE(cat.controller.Grounded);
    const float jumpSpeed = std::sqrt(1.2f * -2.0f * -15.0f);
    EXPECT_FLOAT_EQ(jumpSpeed, 6.0f);
    cat.input.jump = true;  // held: only its press and release reach the record
    int applied = 0;
    int firstAirborne = -1;
    for (int frame = 0; frame < 12; ++frame) {
        cat.scene.Step(1);
        if (cat.controller._verticalVelocity == jumpSpeed + -15.0f * engine::Time::DeltaTime()) ++applied;
        if (!cat.controller.Grounded && firstAirborne < 0) firstAirborne = frame;
    }
    // The probe reaches 0.36 below the body: the first frames of the rise still count as grounded.
    EXPECT_GE(applied, 2);
    EXPECT_EQ(applied, firstAirborne + 1);
    EXPECT_FALSE(cat.input.jump);  // cleared in the air: a held button does not jump again
    EXPECT_TRUE(cat.controller.pawsAnimator->GetCurrentStateInfo(0).IsName("Jump") ||
                cat.controller.pawsAnimator->GetNextStateInfo(0).IsName("Jump"));

    // Landed, the paws play their jump once and settle: a second trigger would send them round again.
    cat.scene.StepSeconds(2.0f);
    EXPECT_TRUE(cat.controller.Grounded);
    EXPECT_FLOAT_EQ(cat.controller._verticalVelocity, -2.0f + -15.0f * engine::Time::DeltaTime());
    for (int frame = 0; frame < 90; ++frame) {
        cat.scene.Step(1);
        EXPECT_FALSE(cat.controller.pawsAnimator->GetCurrentStateInfo(0).IsName("Jump")) << "frame " << frame;
    }
}

TEST(FirstPersonControllerJump, AJumpAskedForInTheAirIsForgotten) {
    CatRig cat;
    cat.body.SetPosition({0.0f, 3.0f, 0.0f});
    cat.scene.Step(2);
    ASSERT_FALSE(cat.controller.Grounded);
    cat.input.jump = true;
    cat.scene.Step(1);
    EXPECT_FALSE(cat.input.jump);
    cat.scene.StepSeconds(1.5f);
    EXPECT_TRUE(cat.controller.Grounded);
    EXPECT_LT(cat.controller._verticalVelocity, 0.0f);  // standing, not jumping
}

TEST(FirstPersonControllerJump, FallsWithoutLimitAndIsHeldAtMinusTwoOnTheGround) {
    SceneFixture scene([](engine::Scene& s) { player_test::Cat(s, {0.0f, 100.0f, 0.0f}); });
    FirstPersonController& controller = *FirstPersonController::Instance;
    scene.StepSeconds(5.0f);
    EXPECT_FALSE(controller.Grounded);
    EXPECT_LT(controller._verticalVelocity, -53.0f);
    EXPECT_NEAR(controller._verticalVelocity, -15.0f * engine::Time::Now(), 0.5f);

    CatRig cat;
    EXPECT_FLOAT_EQ(cat.controller._verticalVelocity, -2.0f + -15.0f * engine::Time::DeltaTime());
    cat.scene.Step(30);
    EXPECT_FLOAT_EQ(cat.controller._verticalVelocity, -2.0f + -15.0f * engine::Time::DeltaTime());
}

TEST(FirstPersonControllerJump, GravityStopsActingOnARiseOfTerminalSpeed) {
    CatRig cat;
    cat.body.SetPosition({0.0f, 10.0f, 0.0f});
    cat.scene.Step(2);
    cat.controller._verticalVelocity = 53.0f;
    cat.scene.Step(1);
    EXPECT_FLOAT_EQ(cat.controller._verticalVelocity, 53.0f);
}

TEST(FirstPersonControllerLook, IgnoresLooksInsideTheDeadZone) {
    struct Case {
        Vec2 look;
        bool turns;
    };
    const Case cases[] = {
        {{0.09f, 0.0f}, false},   // squared 0.0081
        {{0.07f, 0.07f}, false},  // squared 0.0098
        {{0.1f, 0.0f}, true},     // squared 0.01: not below
        {{0.0f, 0.2f}, true},
    };
    for (const Case& c : cases) {
        CatRig cat;
        cat.input.look = c.look;
        cat.scene.Step(1);
        const bool yawed = cat.controller._rotationVelocity != 0.0f;
        const bool pitched = cat.controller._cameraTargetPitch != 0.0f;
        EXPECT_EQ(yawed || pitched, c.turns) << c.look.x << ", " << c.look.y;
    }
}

TEST(FirstPersonControllerLook, TurnsByTheLookScaledByTheFrameAndClampsThePitch) {
    CatRig cat;
    cat.input.look = {120.0f, 60.0f};
    cat.scene.Step(1);
    const float step = engine::Time::DeltaTime();
    EXPECT_FLOAT_EQ(cat.controller._rotationVelocity, 120.0f * step);
    EXPECT_FLOAT_EQ(cat.controller._cameraTargetPitch, 60.0f * step);
    EXPECT_NEAR(cat.body.Forward().x, std::sin(120.0f * step * engine::kDeg2Rad), 1e-4f);  // right is positive
    const Vec3 view = cat.controller.CameraTarget->GetTransform().Forward();
    EXPECT_LT(view.y, 0.0f);  // a positive pitch looks down

    cat.input.look = {0.0f, 100000.0f};
    cat.scene.Step(3);
    EXPECT_FLOAT_EQ(cat.controller._cameraTargetPitch, 90.0f);
    cat.input.look = {0.0f, -100000.0f};
    cat.scene.Step(3);
    EXPECT_FLOAT_EQ(cat.controller._cameraTargetPitch, -90.0f);
}

// A look rate (a bound control's direction) turns per second, so a second of it turns the same at any frame
// rate; a look distance (a drag's pixels) turns per frame by itself, as far at 30 frames a second as at 60.
TEST(FirstPersonControllerLook, ARateTurnsPerSecondAndADistanceByItself) {
    struct Case {
        const char* name;
        bool distance;
        int fps;
        int frames;
        float yaw;  // degrees turned after the frames
    };
    const Case cases[] = {
        {"a rate of 60 for a second at 60 fps", false, 60, 60, 60.0f},
        {"a rate of 60 for a second at 30 fps", false, 30, 30, 60.0f},
        {"a distance of 60 for 12 frames at 60 fps", true, 60, 12, 12.0f},
        {"a distance of 60 for 12 frames at 30 fps", true, 30, 12, 12.0f},
        {"a distance of 60 for 12 frames at 144 fps", true, 144, 12, 12.0f},
    };
    for (const Case& c : cases) {
        CatRig cat(1.0f / static_cast<float>(c.fps));
        const float start = cat.body.EulerAngles().y;
        for (int i = 0; i < c.frames; ++i) {
            if (c.distance) {
                cat.input.LookDistanceInput({60.0f, 0.0f});
            } else {
                cat.input.LookInput({60.0f, 0.0f});
            }
            cat.scene.Step(1);
        }
        EXPECT_NEAR(cat.body.EulerAngles().y - start, c.yaw, 0.01f) << c.name;
    }
}

TEST(FirstPersonControllerLook, ClampAngleWrapsOnceThenClamps) {
    EXPECT_FLOAT_EQ(FirstPersonController::ClampAngle(-370.0f, -90.0f, 90.0f), -10.0f);
    EXPECT_FLOAT_EQ(FirstPersonController::ClampAngle(370.0f, -90.0f, 90.0f), 10.0f);
    EXPECT_FLOAT_EQ(FirstPersonController::ClampAngle(-800.0f, -90.0f, 90.0f), -90.0f);
    EXPECT_FLOAT_EQ(FirstPersonController::ClampAngle(45.0f, -30.0f, 30.0f), 30.0f);
}

TEST(FirstPersonControllerBox, InABoxTheBodyStaysButTheLookStillTurnsIt) {
    CatRig cat;
    cat.body.SetPosition({0.0f, 2.0f, 0.0f});
    cat.scene.Step(1);
    const float fallSpeed = cat.controller._verticalVelocity;
    game::CatPlayer::Instance->SetInBox(true);
    cat.input.move = {0.0f, 1.0f};
    cat.input.look = {90.0f, 30.0f};
    const Vec3 before = cat.body.Position();
    cat.scene.Step(30);
    EXPECT_EQ(cat.body.Position(), before);  // no gravity, no walking
    EXPECT_FLOAT_EQ(cat.controller._verticalVelocity, fallSpeed);
    EXPECT_NEAR(cat.body.EulerAngles().y, 90.0f * 30.0f * engine::Time::DeltaTime(), 0.05f);
    EXPECT_GT(cat.controller._cameraTargetPitch, 0.0f);

    game::CatPlayer::Instance->SetInBox(false);
    cat.scene.Step(5);
    EXPECT_LT(cat.body.Position().y, before.y);
}
