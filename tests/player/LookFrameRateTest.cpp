// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "engine/core/Input.h"
#include "game/player/FirstPersonController.h"
#include "game/player/UICanvasControllerInput.h"
#include "tests/player/PlayScene.h"
#include "tests/support/SceneFixture.h"

using engine::Vec2;
using engine::Vec3;
using player_test::PlayScene;

namespace {

// One way of turning the view by the same amount: a 450-pixel drag (or half a second of full right stick,
// which moves the view as far as 450 pixels of drag) spread over half a second of frames.
struct Source {
    std::string name;
    std::function<void()> before;                 // once, the frame ahead of the turn
    std::function<void(float pixels)> eachFrame;  // every frame of the turn: this frame's share of 450 px
    std::function<void()> after;                  // once, the frame after the turn
};

constexpr float kDrag = 450.0f;
constexpr float kFingerY = 600.0f;  // high on the right half, clear of every control
constexpr float kFingerX = 680.0f;

engine::Input& In() {
    return engine::Input::Current();
}

void Axis(int axis, float value) {
    engine::InputEvent event;
    event.kind = engine::InputEvent::Kind::GamepadAxis;
    event.id = axis;
    event.value = value;
    In().Queue(event);
}

std::vector<Source> Sources() {
    auto fingerX = std::make_shared<float>(kFingerX);
    return {
        {"a finger dragged on the right half",
         [fingerX] {
             *fingerX = kFingerX;
             testing_support::QueueTouch(engine::TouchPhase::Began, 3, {*fingerX, kFingerY});
         },
         [fingerX](float pixels) {
             *fingerX += pixels;
             testing_support::QueueTouch(engine::TouchPhase::Moved, 3, {*fingerX, kFingerY});
         },
         [fingerX] {
             testing_support::QueueTouch(engine::TouchPhase::Ended, 3, {*fingerX, kFingerY});
         }},
        {"the locked mouse", [] { In().SetPointerLock(true); },
         [](float pixels) {
             engine::InputEvent event;
             event.kind = engine::InputEvent::Kind::PointerDelta;
             event.position = {pixels, 0.0f};
             In().Queue(event);
         },
         [] {}},
        // The stick is a rate: held for half a second it turns the view as far as the drag, whatever the
        // frame rate.
        {"the gamepad's right stick held full right", [] {},
         [](float) {
             if (engine::Input::Current().GamepadAxis(engine::gamepad::kRightX) != 1.0f) {
                 Axis(engine::gamepad::kRightX, 1.0f);
             }
         },
         [] { Axis(engine::gamepad::kRightX, 0.0f); }},
    };
}

// The body's heading, degrees about +y.
float Yaw(const engine::Transform& body) {
    const Vec3 forward = body.Forward();
    return std::atan2(forward.x, forward.z) * engine::kRad2Deg;
}

}  // namespace

// A drag is a distance: the same drag turns the view the same at 30, 60 and 144 frames a second, as far as it
// always has at 60. The right stick is a rate and turns the same per second at any frame rate.
TEST(LookFrameRate, TheSameDragTurnsTheSameAtAnyFrameRate) {
    for (const Source& source : Sources()) {
        for (const int fps : {30, 60, 144}) {
            const std::string what = source.name + " at " + std::to_string(fps) + " fps";
            PlayScene play("SandboxScene", 1.0f / static_cast<float>(fps));
            ASSERT_TRUE(play.loaded) << what;
            play.StepSeconds(0.5f);  // the cat settles on the floor
            auto* look = play.Find<game::UICanvasControllerInput>("/Player/PlayCanvas");
            ASSERT_TRUE(look) << what;
            const game::FirstPersonController& controller = *game::FirstPersonController::Instance;
            // The turn this drag has always made at 60 frames a second: pixels x sensitivity x RotationSpeed
            // x 1/60 (90 degrees with the shipped values).
            const float expected = kDrag * look->sensitivity * controller.RotationSpeed / 60.0f;
            ASSERT_NEAR(expected, 90.0f, 1e-3f) << "the shipped look values changed";

            source.before();
            play.Step(1);
            const float start = Yaw(controller.GetTransform());
            const int frames = fps / 2;
            for (int i = 0; i < frames; ++i) {
                source.eachFrame(kDrag / static_cast<float>(frames));
                play.Step(1);
            }
            source.after();
            play.Step(3);
            float turned = Yaw(controller.GetTransform()) - start;
            if (turned < -180.0f) turned += 360.0f;
            if (turned > 180.0f) turned -= 360.0f;
            EXPECT_NEAR(turned, expected, 0.05f) << what;
            In().SetPointerLock(false);
        }
    }
}
