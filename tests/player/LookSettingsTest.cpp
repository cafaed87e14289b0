// SPDX-License-Identifier: MIT
// The player's look settings in the shipped sandbox: the same swipe on the glass turns the cat alike on
// screens of any density, and the sensitivity and inversion act on it.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Input.h"
#include "engine/core/Prefs.h"
#include "tests/player/PlayScene.h"

namespace {
struct Turn {
    float yaw;    // degrees, to the right
    float pitch;  // change of the camera target's forward y
};

// A finger on the right half swipes `inches` to the right and up on a screen of `dpi`, in 12 frames.
Turn Swipe(float dpi, float inches, const std::vector<std::pair<const char*, int>>& stored = {}) {
    engine::Input::Current().Reset();
    player_test::PlayScene play;
    for (const auto& [key, value] : stored) engine::Prefs::SetInt(key, value);
    engine::Input::Current().SetScreenDpi(dpi);
    play.Step(5);
    engine::Node& cat = *play.Find("/Player/PlayerCat");
    engine::Node& eyes = *play.Find("/Player/PlayerCat/CameraTarget");
    const engine::Vec3 before = cat.GetTransform().Forward();
    const float lookBefore = eyes.GetTransform().Forward().y;
    const engine::Vec2 start{900.0f, 300.0f};
    const float pixels = inches * dpi;
    testing_support::QueueTouch(engine::TouchPhase::Began, 5, start);
    play.Step(1);
    for (int i = 1; i <= 12; ++i) {
        testing_support::QueueTouch(engine::TouchPhase::Moved, 5,
                                    start + engine::Vec2{pixels, pixels * 0.3f} * (i / 12.0f));
        play.Step(1);
    }
    testing_support::QueueTouch(engine::TouchPhase::Ended, 5, start + engine::Vec2{pixels, pixels * 0.3f});
    play.Step(1);
    const engine::Vec3 after = cat.GetTransform().Forward();
    const float yaw = std::atan2(after.x, after.z) - std::atan2(before.x, before.z);
    const Turn turn{-glm::degrees(std::remainder(yaw, 2.0f * 3.14159265f)),
                    eyes.GetTransform().Forward().y - lookBefore};
    engine::Input::Current().Reset();
    return turn;
}
}  // namespace

TEST(LookSettings, AnEqualSwipeOnTheGlassTurnsAlikeAtEveryDensity) {
    const Turn low = Swipe(160.0f, 0.4f);
    const Turn high = Swipe(480.0f, 0.4f);
    ASSERT_GT(std::abs(low.yaw), 2.0f) << "the swipe turns the cat";
    EXPECT_NEAR(high.yaw, low.yaw, std::abs(low.yaw) * 0.02f);
    EXPECT_NEAR(high.pitch, low.pitch, std::abs(low.pitch) * 0.05f + 1e-4f);
}

TEST(LookSettings, SensitivityScalesAndInversionFlipsEachAxis) {
    const Turn plain = Swipe(240.0f, 0.3f);
    ASSERT_GT(std::abs(plain.yaw), 1.0f);
    ASSERT_GT(std::abs(plain.pitch), 1e-3f);
    const Turn doubled = Swipe(240.0f, 0.3f, {{"look_sensitivity", 200}});
    EXPECT_NEAR(doubled.yaw, 2.0f * plain.yaw, std::abs(plain.yaw) * 0.03f);
    const Turn invertedX = Swipe(240.0f, 0.3f, {{"invert_look_x", 1}});
    EXPECT_NEAR(invertedX.yaw, -plain.yaw, std::abs(plain.yaw) * 0.02f);
    EXPECT_NEAR(invertedX.pitch, plain.pitch, std::abs(plain.pitch) * 0.05f);
    const Turn invertedY = Swipe(240.0f, 0.3f, {{"invert_look_y", 1}});
    EXPECT_NEAR(invertedY.yaw, plain.yaw, std::abs(plain.yaw) * 0.02f);
    EXPECT_NEAR(invertedY.pitch, -plain.pitch, std::abs(plain.pitch) * 0.05f);
}
