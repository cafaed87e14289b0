// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "engine/ui/OnScreenButton.h"
#include "engine/ui/OnScreenStick.h"
#include "engine/ui/TouchZone.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiInput.h"
#include "tests/support/SceneFixture.h"
#include "tests/ui/UiTestScene.h"

using engine::TouchPhase;
using engine::UiImage;
using engine::Vec2;
using testing_support::SceneFixture;

namespace {

// What the controls relayed, as the cat's input record would keep it.
struct Record {
    Vec2 move{0.0f};
    Vec2 look{0.0f};
    bool jump = false;
    int moveSends = 0;
    int jumpSends = 0;
};

// The play canvas at 1920x1080: a touch zone over the whole screen drawn first, the joystick at the lower
// left (centre 300, 300, radius 150) with its knob, the jump button at the lower right (centre 1650, 250).
struct PlayCanvas {
    SceneFixture scene;
    Record record;
    engine::TouchZone* zone = nullptr;
    engine::OnScreenStick* stick = nullptr;
    engine::UiRect* knob = nullptr;
    engine::OnScreenButton* jump = nullptr;

    explicit PlayCanvas(bool zoneOnTop = false) {
        ui_test::SetScreen({1920.0f, 1080.0f});
        engine::Scene& s = scene.GetScene();
        engine::Canvas& canvas = ui_test::MakeCanvas(s);
        UiImage& zoneImage = ui_test::MakeImage(s, canvas.GetNode(), "LookZone", {0.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 0.0f});
        zoneImage.color = {1.0f, 1.0f, 1.0f, 0.0f};
        zoneImage.GetRect()->anchorMax = {1.0f, 1.0f};
        zone = &zoneImage.GetNode().AddComponent<engine::TouchZone>();
        UiImage& base = ui_test::MakeImage(s, canvas.GetNode(), "Stick", {0.0f, 0.0f}, {150.0f, 150.0f},
                                           {300.0f, 300.0f}, UiImage::Shape::Circle);
        knob = ui_test::MakeImage(s, base.GetNode(), "Knob", {0.5f, 0.5f}, {0.0f, 0.0f}, {120.0f, 120.0f},
                                  UiImage::Shape::Circle)
                   .GetRect();
        stick = &base.GetNode().AddComponent<engine::OnScreenStick>();
        stick->knob = knob;
        stick->deadZone = 0.0f;
        UiImage& jumpImage = ui_test::MakeImage(s, canvas.GetNode(), "Jump", {1.0f, 0.0f}, {-270.0f, 250.0f},
                                                {200.0f, 200.0f}, UiImage::Shape::Circle);
        jumpImage.GetRect()->pivot = {0.5f, 0.5f};
        jump = &jumpImage.GetNode().AddComponent<engine::OnScreenButton>();
        if (zoneOnTop) zoneImage.GetNode().SetSiblingIndex(10);
        stick->onValue.AddListener([this](Vec2 v) {
            record.move = v;
            ++record.moveSends;
        });
        zone->onValue.AddListener([this](Vec2 v) { record.look = v; });
        jump->onValue.AddListener([this](bool held) {
            record.jump = held;
            ++record.jumpSends;
        });
        scene.Step();  // the controls' input system joins from the next frame
    }
    void Touch(TouchPhase phase, int id, Vec2 at) { scene.Touch(phase, id, at); }
};

void ExpectNear(Vec2 actual, Vec2 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
}

TEST(OnScreenStick, ReportsTheDragAsAVectorAndZeroOnRelease) {
    PlayCanvas play;
    play.Touch(TouchPhase::Began, 1, {300.0f, 300.0f});
    play.scene.Step();
    EXPECT_EQ(play.stick->touchId, 1);
    ExpectNear(play.record.move, {0.0f, 0.0f}, "a press at the centre");

    // Half the radius to the right and a quarter up.
    play.Touch(TouchPhase::Moved, 1, {375.0f, 337.5f});
    play.scene.Step();
    ExpectNear(play.record.move, {0.5f, 0.25f}, "inside the circle");
    ExpectNear(play.knob->anchoredPosition, {75.0f, 37.5f}, "the knob follows the finger");

    // Far outside the circle up-left: the vector's length stops at 1 and the knob at the rim.
    play.Touch(TouchPhase::Moved, 1, {0.0f, 700.0f});
    play.scene.Step();
    EXPECT_NEAR(glm::length(play.record.move), 1.0f, 1e-4f);
    ExpectNear(play.record.move, glm::normalize(Vec2{-300.0f, 400.0f}), "clamped to the rim");
    EXPECT_NEAR(glm::length(play.knob->anchoredPosition), 150.0f, 1e-3f);

    play.Touch(TouchPhase::Ended, 1, {0.0f, 700.0f});
    play.scene.Step();
    ExpectNear(play.record.move, {0.0f, 0.0f}, "released");
    ExpectNear(play.knob->anchoredPosition, {0.0f, 0.0f}, "the knob goes home");
    EXPECT_EQ(play.stick->touchId, -1);
    // Nothing more is sent while it rests.
    const int sends = play.record.moveSends;
    play.scene.Step(3);
    EXPECT_EQ(play.record.moveSends, sends);
}

TEST(OnScreenStick, TheDeadZoneReadsAsZeroAndTheRestStillReachesOne) {
    PlayCanvas play;
    play.stick->deadZone = 0.2f;
    play.Touch(TouchPhase::Began, 1, {320.0f, 300.0f});  // 0.13 of the radius
    play.scene.Step();
    ExpectNear(play.record.move, {0.0f, 0.0f}, "in the dead zone");
    play.Touch(TouchPhase::Moved, 1, {450.0f, 300.0f});
    play.scene.Step();
    ExpectNear(play.record.move, {1.0f, 0.0f}, "at the rim");
}

TEST(OnScreenControls, TwoFingersOnTwoControlsEachReachOnlyTheirOwn) {
    PlayCanvas play;
    play.Touch(TouchPhase::Began, 1, {300.0f, 300.0f});
    play.Touch(TouchPhase::Began, 2, {1650.0f, 250.0f});
    play.scene.Step();
    EXPECT_TRUE(play.record.jump);
    EXPECT_EQ(play.stick->touchId, 1);
    EXPECT_EQ(play.jump->touchId, 2);

    // The jump finger slides over the stick: it stays the jump button's, and the stick does not move.
    play.Touch(TouchPhase::Moved, 2, {330.0f, 330.0f});
    play.Touch(TouchPhase::Moved, 1, {300.0f, 375.0f});
    play.scene.Step();
    ExpectNear(play.record.move, {0.0f, 0.5f}, "only the stick finger moves the stick");
    EXPECT_TRUE(play.jump->pressed);
    ExpectNear(play.record.look, {0.0f, 0.0f}, "neither finger drags the look zone");

    // Lifting the stick finger releases the stick only.
    play.Touch(TouchPhase::Ended, 1, {300.0f, 375.0f});
    play.scene.Step();
    ExpectNear(play.record.move, {0.0f, 0.0f}, "stick released");
    EXPECT_TRUE(play.record.jump);
    play.Touch(TouchPhase::Ended, 2, {330.0f, 330.0f});
    play.scene.Step();
    EXPECT_FALSE(play.record.jump);
    EXPECT_EQ(play.record.jumpSends, 2);
}

// A finger the system takes back (focus lost, a call coming in) lets go of every control exactly as a lifted
// one does; only a lifted finger clicks.
TEST(OnScreenControls, ACancelledTouchLetsGoAsALiftedOneDoesButClicksNothing) {
    for (const TouchPhase end : {TouchPhase::Ended, TouchPhase::Cancelled}) {
        const char* what = end == TouchPhase::Ended ? "lifted" : "cancelled";
        PlayCanvas play;
        engine::Scene& s = play.scene.GetScene();
        UiImage& image =
            ui_test::MakeImage(s, *s.Find("/Canvas"), "Hide", {0.5f, 0.5f}, {0.0f, 0.0f}, {200.0f, 100.0f});
        auto& button = image.GetNode().AddComponent<engine::UiButton>();
        int clicks = 0;
        button.onClick.AddListener([&] { ++clicks; });
        play.scene.Step();
        play.Touch(TouchPhase::Began, 1, {300.0f, 300.0f});   // the joystick
        play.Touch(TouchPhase::Began, 2, {1650.0f, 250.0f});  // jump
        play.Touch(TouchPhase::Began, 3, {1200.0f, 800.0f});  // the look zone
        play.Touch(TouchPhase::Began, 4, {960.0f, 540.0f});   // the button
        play.scene.Step();
        play.Touch(TouchPhase::Moved, 1, {375.0f, 300.0f});
        play.Touch(TouchPhase::Moved, 3, {1220.0f, 800.0f});
        play.scene.Step();
        ASSERT_NEAR(play.record.move.x, 0.5f, 1e-4f) << what;
        ASSERT_TRUE(play.record.jump) << what;
        ASSERT_NEAR(play.record.look.x, 20.0f, 1e-4f) << what;

        play.Touch(end, 1, {390.0f, 300.0f});
        play.Touch(end, 2, {1650.0f, 250.0f});
        play.Touch(end, 3, {1240.0f, 800.0f});
        play.Touch(end, 4, {960.0f, 540.0f});
        play.scene.Step();
        ExpectNear(play.record.move, {0.0f, 0.0f}, what);
        ExpectNear(play.knob->anchoredPosition, {0.0f, 0.0f}, what);
        EXPECT_FALSE(play.record.jump) << what;
        ExpectNear(play.record.look, {0.0f, 0.0f}, what);
        EXPECT_EQ(play.stick->touchId, -1) << what;
        EXPECT_EQ(play.jump->touchId, -1) << what;
        EXPECT_EQ(play.zone->touchId, -1) << what;
        EXPECT_EQ(button.touchId, -1) << what;
        EXPECT_FLOAT_EQ(image.tint.r, 1.0f) << what << ": the button no longer looks pressed";
        EXPECT_EQ(clicks, end == TouchPhase::Ended ? 1 : 0) << what;
    }
}

// The zone drawn under the controls, and drawn over them: it never takes a touch that began on a control.
class TouchZoneOrder : public testing::TestWithParam<bool> {};

TEST_P(TouchZoneOrder, NeverTakesATouchThatBeganOnAControl) {
    PlayCanvas play(GetParam());
    play.Touch(TouchPhase::Began, 1, {300.0f, 300.0f});
    play.scene.Step();
    play.Touch(TouchPhase::Moved, 1, {1000.0f, 600.0f});  // on to open ground, where the zone is
    play.scene.Step();
    ExpectNear(play.record.look, {0.0f, 0.0f}, "the stick's finger does not look");
    EXPECT_EQ(play.zone->touchId, -1);
    EXPECT_EQ(play.stick->touchId, 1);

    // A finger that lands on open ground drags the zone, pixel for pixel, and rests at zero.
    play.Touch(TouchPhase::Began, 2, {1200.0f, 700.0f});
    play.scene.Step();
    play.Touch(TouchPhase::Moved, 2, {1230.0f, 690.0f});
    play.scene.Step();
    ExpectNear(play.record.look, {30.0f, -10.0f}, "zone drag");
    play.scene.Step();
    ExpectNear(play.record.look, {0.0f, 0.0f}, "a resting finger");
    EXPECT_EQ(play.scene.GetScene().FindSystem<engine::UiInput>()->OwnerOf(2), play.zone);
}

INSTANTIATE_TEST_SUITE_P(UnderAndOver, TouchZoneOrder, testing::Values(false, true));

TEST(OnScreenControls, AGraphicOfNoControlOnTopCoversTheControlsUnderIt) {
    PlayCanvas play;
    engine::Scene& s = play.scene.GetScene();
    engine::Node& canvas = *s.Find("/Canvas");
    ui_test::MakeImage(s, canvas, "PauseSheet", {0.0f, 0.0f}, {0.0f, 0.0f}, {800.0f, 800.0f});
    play.Touch(TouchPhase::Began, 1, {300.0f, 300.0f});
    play.scene.Step();
    EXPECT_EQ(play.stick->touchId, -1);
    EXPECT_EQ(play.zone->touchId, -1);
}

TEST(UiButton, ClicksOnAPressAndReleaseOverItAndNotAfterSlidingOff) {
    SceneFixture scene;
    ui_test::SetScreen({1920.0f, 1080.0f});
    engine::Scene& s = scene.GetScene();
    engine::Canvas& canvas = ui_test::MakeCanvas(s);
    UiImage& image = ui_test::MakeImage(s, canvas.GetNode(), "Hide", {0.5f, 0.5f}, {0.0f, 0.0f}, {200.0f, 100.0f});
    auto& button = image.GetNode().AddComponent<engine::UiButton>();
    int clicks = 0;
    button.onClick.AddListener([&] { ++clicks; });
    scene.Step();

    scene.Touch(TouchPhase::Began, 0, {960.0f, 540.0f});
    scene.Step();
    EXPECT_LT(image.tint.r, 1.0f) << "pressed look";
    scene.Touch(TouchPhase::Ended, 0, {990.0f, 550.0f});
    scene.Step();
    EXPECT_EQ(clicks, 1);
    EXPECT_FLOAT_EQ(image.tint.r, 1.0f);

    scene.Touch(TouchPhase::Began, 0, {960.0f, 540.0f});
    scene.Step();
    scene.Touch(TouchPhase::Moved, 0, {1500.0f, 540.0f});
    scene.Step();
    EXPECT_FLOAT_EQ(image.tint.r, 1.0f) << "not pressed while the finger is off it";
    scene.Touch(TouchPhase::Ended, 0, {1500.0f, 540.0f});
    scene.Step();
    EXPECT_EQ(clicks, 1);
}

}  // namespace
