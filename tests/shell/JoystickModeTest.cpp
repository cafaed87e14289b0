// SPDX-License-Identifier: MIT
// The fixed and the floating stick on the shipped play screen, driven by sequences of real touches: where
// the stick's base stands, what it reports and whether the finger became a look, frame by frame.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Input.h"
#include "engine/core/Prefs.h"
#include "engine/ui/OnScreenStick.h"
#include "engine/ui/UiRect.h"
#include "game/player/UICanvasControllerInput.h"
#include "tests/player/PlayScene.h"

using engine::TouchPhase;
using engine::Vec2;

namespace {
constexpr const char* kStick = "/Player/PlayCanvas/Joystick";
constexpr TouchPhase kBegan = TouchPhase::Began;
constexpr TouchPhase kMoved = TouchPhase::Moved;
constexpr TouchPhase kEnded = TouchPhase::Ended;

// At 1280x720 the fixed stick's base is centred at (193, 180) with a radius of 110 pixels; the floating
// stick's zone is the left half below the top 160 pixels.
const Vec2 kHome{193.3f, 180.0f};

struct Touch {
    TouchPhase phase;
    Vec2 at;
};
struct Frame {
    std::vector<Touch> touches;     // this frame's events of the one finger
    std::optional<Vec2> centre;     // where the base's centre stands after it (pixels), if checked
    std::optional<Vec2> direction;  // the stick's value: its sign on each axis (0: near zero), if checked
    bool looking = false;           // the finger turns the view
};
struct Sequence {
    std::string name;
    bool floating;
    bool leftHanded;
    std::vector<Frame> frames;
};

void Play(const Sequence& sequence) {
    engine::Input::Current().Reset();
    player_test::PlayScene play;
    ASSERT_TRUE(play.loaded);
    engine::Prefs::SetInt("floating_joystick", sequence.floating ? 1 : 0);
    engine::Prefs::SetInt("left_handed", sequence.leftHanded ? 1 : 0);
    play.Step(3);
    auto* stick = play.Find<engine::OnScreenStick>(kStick);
    auto* look = play.Find<game::UICanvasControllerInput>("/Player/PlayCanvas");
    ASSERT_TRUE(stick && look);
    for (std::size_t f = 0; f < sequence.frames.size(); ++f) {
        const Frame& frame = sequence.frames[f];
        const std::string where = sequence.name + ", frame " + std::to_string(f);
        for (const Touch& touch : frame.touches) testing_support::QueueTouch(touch.phase, 3, touch.at);
        play.Step(1);
        if (frame.centre) {
            const Vec2 centre = play.Find<engine::UiRect>(kStick)->ScreenRect().Center();
            EXPECT_NEAR(centre.x, frame.centre->x, 1.0f) << where;
            EXPECT_NEAR(centre.y, frame.centre->y, 1.0f) << where;
        }
        if (frame.direction) {
            for (int axis = 0; axis < 2; ++axis) {
                const float v = stick->value[axis];
                const float sign = v > 0.2f ? 1.0f : (v < -0.2f ? -1.0f : 0.0f);
                EXPECT_EQ(sign, (*frame.direction)[axis]) << where << ", axis " << axis << ": " << v;
            }
        }
        EXPECT_EQ(look->lookInput >= 0, frame.looking) << where;
    }
    engine::Input::Current().Reset();
}
}  // namespace

TEST(JoystickMode, TouchSequencesPlaceTheStickAndReadItAsTheTableSays) {
    const Vec2 mirroredHome{1280.0f - kHome.x, kHome.y};
    const std::vector<Sequence> sequences = {
        {"floating: the stick comes to the thumb, reads its drag and goes home on lifting",
         true,
         false,
         {{{{kBegan, {450.0f, 350.0f}}}, Vec2{450.0f, 350.0f}, Vec2{0.0f, 0.0f}},
          {{{kMoved, {530.0f, 350.0f}}}, Vec2{450.0f, 350.0f}, Vec2{1.0f, 0.0f}},
          {{{kMoved, {450.0f, 270.0f}}}, Vec2{450.0f, 350.0f}, Vec2{0.0f, -1.0f}},
          {{{kEnded, {450.0f, 270.0f}}}, kHome, Vec2{0.0f, 0.0f}}}},
        {"floating: a thumb in the corner puts the whole base on the screen",
         true,
         false,
         {{{{kBegan, {15.0f, 10.0f}}}, Vec2{110.0f, 110.0f}, Vec2{-1.0f, -1.0f}},
          {{{kEnded, {15.0f, 10.0f}}}, kHome, Vec2{0.0f, 0.0f}}}},
        {"floating: a thumb under the top bar is left alone",
         true,
         false,
         {{{{kBegan, {300.0f, 660.0f}}}, kHome, Vec2{0.0f, 0.0f}},
          {{{kEnded, {300.0f, 660.0f}}}, kHome, Vec2{0.0f, 0.0f}}}},
        {"floating: the look half still looks",
         true,
         false,
         {{{{kBegan, {900.0f, 350.0f}}}, kHome, Vec2{0.0f, 0.0f}, true},
          {{{kMoved, {960.0f, 350.0f}}}, kHome, Vec2{0.0f, 0.0f}, true},
          {{{kEnded, {960.0f, 350.0f}}}, kHome, Vec2{0.0f, 0.0f}}}},
        {"fixed: a thumb beside the stick moves nothing",
         false,
         false,
         {{{{kBegan, {450.0f, 350.0f}}}, kHome, Vec2{0.0f, 0.0f}},
          {{{kMoved, {530.0f, 350.0f}}}, kHome, Vec2{0.0f, 0.0f}},
          {{{kEnded, {530.0f, 350.0f}}}, kHome, Vec2{0.0f, 0.0f}}}},
        {"fixed: a thumb on the stick drags it where it stands",
         false,
         false,
         {{{{kBegan, kHome}}, kHome, Vec2{0.0f, 0.0f}},
          {{{kMoved, kHome + Vec2{0.0f, 80.0f}}}, kHome, Vec2{0.0f, 1.0f}},
          {{{kEnded, kHome + Vec2{0.0f, 80.0f}}}, kHome, Vec2{0.0f, 0.0f}}}},
        {"floating, left-handed: the stick's zone is the right half",
         true,
         true,
         {{{{kBegan, {830.0f, 350.0f}}}, Vec2{830.0f, 350.0f}, Vec2{0.0f, 0.0f}},
          {{{kMoved, {750.0f, 350.0f}}}, Vec2{830.0f, 350.0f}, Vec2{-1.0f, 0.0f}},
          {{{kEnded, {750.0f, 350.0f}}}, mirroredHome, Vec2{0.0f, 0.0f}}}},
        {"left-handed: the left half looks",
         true,
         true,
         {{{{kBegan, {300.0f, 350.0f}}}, mirroredHome, Vec2{0.0f, 0.0f}, true},
          {{{kMoved, {360.0f, 350.0f}}}, mirroredHome, Vec2{0.0f, 0.0f}, true},
          {{{kEnded, {360.0f, 350.0f}}}, mirroredHome, Vec2{0.0f, 0.0f}}}},
    };
    for (const Sequence& sequence : sequences) Play(sequence);
}

// The floating stick walks the real cat: a thumb put down away from the stick and pushed up carries it
// forward.
TEST(JoystickMode, AFloatingStickPutDownAnywhereInItsZoneWalksTheCat) {
    engine::Input::Current().Reset();
    player_test::PlayScene play;
    ASSERT_TRUE(play.loaded);
    engine::Prefs::SetInt("floating_joystick", 1);
    play.Step(5);
    engine::Node& cat = *play.Find("/Player/PlayerCat");
    const engine::Vec3 start = cat.GetTransform().Position();
    const engine::Vec3 forward = cat.GetTransform().Forward();
    testing_support::QueueTouch(kBegan, 4, {480.0f, 300.0f});
    play.Step(1);
    testing_support::QueueTouch(kMoved, 4, {480.0f, 400.0f});
    play.Step(40);
    const float walked = glm::dot(cat.GetTransform().Position() - start, forward);
    testing_support::QueueTouch(kEnded, 4, {480.0f, 400.0f});
    play.Step(1);
    EXPECT_GT(walked, 0.5f);
    engine::Input::Current().Reset();
}
