// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/OnScreenButton.h"
#include "engine/ui/OnScreenStick.h"
#include "engine/ui/UiImage.h"
#include "game/player/TovrinInputs.h"
#include "game/player/UICanvasControllerInput.h"
#include "tests/support/SceneFixture.h"

using engine::TouchPhase;
using engine::Vec2;
using game::UICanvasControllerInput;
using testing_support::SceneFixture;

namespace {
// The screen is 1280 wide: the half line is x = 640. A joystick at the lower left, a button at the lower right.
void Controls(engine::Scene& s) {
    engine::Node& root = s.CreateNode("Canvas");
    auto& canvas = root.AddComponent<engine::Canvas>();
    // Matches the screen size, so canvas units are pixels and the touch positions in the tables
    // can be compared directly with the control rectangles.
    canvas.referenceResolution = {1280.0f, 720.0f};
    auto control = [&](const char* name, Vec2 anchor, Vec2 position) -> engine::Node& {
        engine::Node& node = s.CreateNode(name, &root);
        auto& rect = node.AddComponent<engine::UiRect>();
        // With both anchors on one point the rectangle does not stretch, and sizeDelta is its real
        // size. Jump is anchored at x = 1280 and shifted by -200, so its centre is at 1080 and it
        // spans 100 to each side.
        rect.anchorMin = rect.anchorMax = anchor;
        rect.anchoredPosition = position;
        rect.sizeDelta = {200.0f, 200.0f};
        // The image gives the control something for a UI raycast to hit; without it a finger that
        // begins there would look like one on the bare screen.
        node.AddComponent<engine::UiImage>();
        return node;
    };
    control("Joystick", {0.0f, 0.0f}, {200.0f, 200.0f}).AddComponent<engine::OnScreenStick>();  // 100..300
    control("Jump", {1.0f, 0.0f}, {-200.0f, 200.0f}).AddComponent<engine::OnScreenButton>();   // 980..1180
    engine::Node& cat = s.CreateNode("Cat");
    // The record sits on the cat while the look component sits on the canvas. They are joined only
    // by the pointer set below, so the tests read the results from /Cat and drive the input
    // through /Canvas.
    auto& record = cat.AddComponent<game::TovrinInputs>();
    auto& look = root.AddComponent<UICanvasControllerInput>();
    look.tovrinInputs = &record;
    // At 1 the record's look equals the finger's movement in pixels, which lets the tables state
    // plain pixel differences.
    look.sensitivity = 1.0f;
    look.m_Raycaster = &canvas;
}

// One touch event. The id names the finger and stays the same from its begin to its end or cancel.
struct Event {
    TouchPhase phase;
    int id;
    Vec2 at;
};
struct Frame {
    std::vector<Event> events;  // this frame's touch events
    // Movement since the frame before, times the sensitivity, with y flipped: a finger that goes
    // up by 30 gives -30.
    Vec2 look;                  // the record's look after the frame
    // -1 when no finger looks, 0 when the first touch looks, 1 when the second does. It is not the
    // finger's id: finger 1 alone gives 0. It can stay 1 after the first touch has lifted and only
    // the looking finger is left.
    int lookInput;              // the look finger after the frame
};
// A run of frames in one scene. Each frame builds on the positions and the look finger left by
// those before it, so their order matters.
struct Sequence {
    std::string name;
    std::vector<Frame> frames;
};

constexpr TouchPhase kBegan = TouchPhase::Began;
constexpr TouchPhase kMoved = TouchPhase::Moved;
constexpr TouchPhase kEnded = TouchPhase::Ended;
constexpr TouchPhase kCancelled = TouchPhase::Cancelled;

// Plays each sequence frame by frame and checks the record's look and the look finger after every frame.
void Play(const std::vector<Sequence>& sequences) {
    for (const Sequence& sequence : sequences) {
        // Each sequence gets its own scene, so no finger or look carries over into the next.
        SceneFixture scene(Controls);
        auto* record = scene.Find<game::TovrinInputs>("/Cat");
        auto* look = scene.Find<UICanvasControllerInput>("/Canvas");
        for (std::size_t f = 0; f < sequence.frames.size(); ++f) {
            const Frame& frame = sequence.frames[f];
            // All of a frame's events are queued before the single Step, in the order listed, so
            // several fingers can change within one frame.
            for (const Event& e : frame.events) scene.Touch(e.phase, e.id, e.at);
            scene.Step(1);
            // Exact comparison works because the movements are whole pixels at a sensitivity of 1,
            // which floats hold without rounding.
            EXPECT_EQ(record->look, frame.look) << sequence.name << ", frame " << f;
            EXPECT_EQ(look->lookInput, frame.lookInput) << sequence.name << ", frame " << f;
        }
    }
}
}  // namespace

TEST(TouchLook, FollowsOneFingerOnTheRightHalfAsTheTableSays) {
    // The frame in which a finger begins gives no look, as there is no earlier position to measure
    // from. The right half starts strictly after 640, so 641 looks and 640 does not. In the leap
    // case (60, 80) is exactly 100 long and counts; the next move of 140 is dropped but still
    // becomes the new base, so the move after it gives 1010 - 1000 = 10.
    const std::vector<Sequence> sequences = {
        {"a finger that begins on a control never looks, even on the right half",
         {{{{kBegan, 1, {1080.0f, 100.0f}}}, {0.0f, 0.0f}, -1},
          {{{kMoved, 1, {1000.0f, 400.0f}}}, {0.0f, 0.0f}, -1},
          {{{kMoved, 1, {1020.0f, 420.0f}}}, {0.0f, 0.0f}, -1}}},
        {"a finger that begins on the left half never looks",
         {{{{kBegan, 1, {500.0f, 500.0f}}}, {0.0f, 0.0f}, -1},
          {{{kMoved, 1, {700.0f, 500.0f}}}, {0.0f, 0.0f}, -1},
          {{{kMoved, 1, {750.0f, 500.0f}}}, {0.0f, 0.0f}, -1}}},
        {"exactly on the half line is not the right half",
         {{{{kBegan, 1, {640.0f, 500.0f}}}, {0.0f, 0.0f}, -1},
          {{{kMoved, 1, {660.0f, 500.0f}}}, {0.0f, 0.0f}, -1}}},
        {"just right of it looks: right turns right, up tilts up",
         {{{{kBegan, 1, {641.0f, 500.0f}}}, {0.0f, 0.0f}, 0},
          {{{kMoved, 1, {661.0f, 530.0f}}}, {20.0f, -30.0f}, 0}}},
        {"a leap over 100 pixels is dropped and tracking goes on from there",
         {{{{kBegan, 1, {800.0f, 300.0f}}}, {0.0f, 0.0f}, 0},
          {{{kMoved, 1, {860.0f, 380.0f}}}, {60.0f, -80.0f}, 0},  // exactly 100: kept
          {{{kMoved, 1, {1000.0f, 380.0f}}}, {0.0f, 0.0f}, 0},
          {{{kMoved, 1, {1010.0f, 370.0f}}}, {10.0f, 10.0f}, 0}}},
        {"a resting finger stops the turn, a lifted one ends the look",
         {{{{kBegan, 1, {800.0f, 300.0f}}}, {0.0f, 0.0f}, 0},
          {{{kMoved, 1, {830.0f, 300.0f}}}, {30.0f, 0.0f}, 0},
          {{}, {0.0f, 0.0f}, 0},
          {{{kEnded, 1, {830.0f, 300.0f}}}, {0.0f, 0.0f}, -1},
          {{}, {0.0f, 0.0f}, -1}}},
    };
    // The empty frames in the last sequence matter: look is a movement per frame, so a finger that
    // sends nothing must bring it back to zero instead of leaving the last value to keep turning
    // the view.
    Play(sequences);
}

TEST(TouchLook, HandsTheLookBetweenTwoFingersWithoutAJump) {
    // When the number of touches changes, one frame only stores the new base. With a second finger
    // on the joystick, the first moves from 820 to 850 and gives nothing, then from 850 to 860 and
    // gives 10. Without that frame the look could jump by the distance between two fingers. When
    // the second finger takes over, the first one's move from 840 to 900 is ignored.
    const std::vector<Sequence> sequences = {
        {"a second finger on the right half takes over; its first frame re-bases",
         {{{{kBegan, 1, {800.0f, 300.0f}}}, {0.0f, 0.0f}, 0},
          {{{kMoved, 1, {820.0f, 300.0f}}}, {20.0f, 0.0f}, 0},
          {{{kBegan, 2, {1000.0f, 500.0f}}, {kMoved, 1, {840.0f, 300.0f}}}, {0.0f, 0.0f}, 1},
          {{{kMoved, 2, {1010.0f, 500.0f}}, {kMoved, 1, {900.0f, 300.0f}}}, {10.0f, 0.0f}, 1}}},
        {"a second finger on the joystick leaves the look with the first, after one re-based frame",
         {{{{kBegan, 1, {800.0f, 300.0f}}}, {0.0f, 0.0f}, 0},
          {{{kMoved, 1, {820.0f, 300.0f}}}, {20.0f, 0.0f}, 0},
          {{{kBegan, 2, {200.0f, 200.0f}}, {kMoved, 1, {850.0f, 300.0f}}}, {0.0f, 0.0f}, 0},
          {{{kMoved, 1, {860.0f, 310.0f}}}, {10.0f, -10.0f}, 0}}},
        {"the joystick finger lifts while the second looks: the look finger becomes the first touch",
         {{{{kBegan, 1, {200.0f, 200.0f}}}, {0.0f, 0.0f}, -1},
          {{{kBegan, 2, {900.0f, 400.0f}}}, {0.0f, 0.0f}, 1},
          {{{kMoved, 2, {910.0f, 400.0f}}}, {10.0f, 0.0f}, 1},
          {{{kEnded, 1, {200.0f, 200.0f}}, {kMoved, 2, {915.0f, 400.0f}}}, {5.0f, 0.0f}, 1},
          {{{kMoved, 2, {930.0f, 400.0f}}}, {0.0f, 0.0f}, 1},  // one touch now: re-based
          {{{kMoved, 2, {940.0f, 405.0f}}}, {10.0f, -5.0f}, 1},
          {{{kEnded, 2, {940.0f, 405.0f}}}, {0.0f, 0.0f}, -1}}},
        {"the looking second finger lifts: the look ends",
         {{{{kBegan, 1, {200.0f, 200.0f}}}, {0.0f, 0.0f}, -1},
          {{{kBegan, 2, {900.0f, 400.0f}}}, {0.0f, 0.0f}, 1},
          {{{kEnded, 2, {900.0f, 400.0f}}}, {0.0f, 0.0f}, -1},
          {{{kMoved, 1, {220.0f, 200.0f}}}, {0.0f, 0.0f}, -1}}},
        {"a third finger is ignored",
         {{{{kBegan, 1, {800.0f, 300.0f}}}, {0.0f, 0.0f}, 0},
          {{{kBegan, 2, {200.0f, 200.0f}}}, {0.0f, 0.0f}, 0},
          {{{kBegan, 3, {1000.0f, 600.0f}}}, {0.0f, 0.0f}, 0},
          {{{kMoved, 3, {1050.0f, 600.0f}}, {kMoved, 1, {805.0f, 300.0f}}}, {5.0f, 0.0f}, 0}}},
    };
    // An ended touch still counts in the frame that ends it. So when the joystick finger lifts,
    // the other finger's 5 pixels are kept, and the re-based frame comes one later: 915 to 930
    // gives nothing, then 930 to 940 gives 10.
    Play(sequences);
}

// A touch the system takes back (focus lost, the pointer locked mid-drag, a call coming in) ends the look
// exactly as a lifted finger does: the view stops, and no later finger inherits the look.
TEST(TouchLook, ACancelledTouchEndsTheLookAsALiftedOneDoes) {
    // A cancel may carry a new position, as in the first sequence, where the finger goes from 830
    // to 840. Those 10 pixels must not turn the view. When the looking first finger is cancelled,
    // the joystick's finger is the only touch left, and its moves from 210 to 240 and on to 270
    // must still give no look.
    const std::vector<Sequence> sequences = {
        {"the only finger is cancelled mid-drag: the view stops at once and stays still",
         {{{{kBegan, 1, {800.0f, 300.0f}}}, {0.0f, 0.0f}, 0},
          {{{kMoved, 1, {830.0f, 300.0f}}}, {30.0f, 0.0f}, 0},
          {{{kCancelled, 1, {840.0f, 300.0f}}}, {0.0f, 0.0f}, -1},
          {{}, {0.0f, 0.0f}, -1},
          {{}, {0.0f, 0.0f}, -1}}},
        {"after a cancelled look the joystick's finger does not steer the view",
         {{{{kBegan, 1, {800.0f, 300.0f}}}, {0.0f, 0.0f}, 0},
          {{{kMoved, 1, {830.0f, 300.0f}}}, {30.0f, 0.0f}, 0},
          {{{kCancelled, 1, {830.0f, 300.0f}}}, {0.0f, 0.0f}, -1},
          {{{kBegan, 2, {200.0f, 200.0f}}}, {0.0f, 0.0f}, -1},
          {{{kMoved, 2, {230.0f, 210.0f}}}, {0.0f, 0.0f}, -1}}},
        {"the looking second finger is cancelled while the joystick is held",
         {{{{kBegan, 1, {200.0f, 200.0f}}}, {0.0f, 0.0f}, -1},
          {{{kBegan, 2, {900.0f, 400.0f}}}, {0.0f, 0.0f}, 1},
          {{{kMoved, 2, {910.0f, 400.0f}}}, {10.0f, 0.0f}, 1},
          {{{kCancelled, 2, {915.0f, 400.0f}}}, {0.0f, 0.0f}, -1},
          {{{kMoved, 1, {220.0f, 200.0f}}}, {0.0f, 0.0f}, -1}}},
        {"the looking first finger is cancelled while a joystick finger stays down",
         {{{{kBegan, 1, {800.0f, 300.0f}}}, {0.0f, 0.0f}, 0},
          {{{kBegan, 2, {200.0f, 200.0f}}}, {0.0f, 0.0f}, 0},
          {{{kCancelled, 1, {800.0f, 300.0f}}, {kMoved, 2, {210.0f, 200.0f}}}, {0.0f, 0.0f}, -1},
          {{{kMoved, 2, {240.0f, 200.0f}}}, {0.0f, 0.0f}, -1},
          {{{kMoved, 2, {270.0f, 200.0f}}}, {0.0f, 0.0f}, -1}}},
        {"every finger is cancelled at once",
         {{{{kBegan, 1, {200.0f, 200.0f}}}, {0.0f, 0.0f}, -1},
          {{{kBegan, 2, {900.0f, 400.0f}}}, {0.0f, 0.0f}, 1},
          {{{kMoved, 2, {920.0f, 400.0f}}}, {20.0f, 0.0f}, 1},
          {{{kCancelled, 1, {200.0f, 200.0f}}, {kCancelled, 2, {920.0f, 400.0f}}}, {0.0f, 0.0f}, -1},
          {{}, {0.0f, 0.0f}, -1}}},
        {"a finger that begins and is cancelled between two frames never turns the view",
         {{{{kBegan, 1, {800.0f, 300.0f}}, {kCancelled, 1, {850.0f, 300.0f}}}, {0.0f, 0.0f}, 0},
          {{}, {0.0f, 0.0f}, -1},
          {{{kBegan, 2, {200.0f, 200.0f}}}, {0.0f, 0.0f}, -1}}},
    };
    // In the last sequence the finger begins and is cancelled before a single Step. It is still
    // reported as the look finger for that frame, with no movement, and is let go in the next.
    Play(sequences);
}

TEST(TouchLook, AfterACancelledLookTheMouseLooksAgain) {
    SceneFixture scene(Controls);
    auto* record = scene.Find<game::TovrinInputs>("/Cat");
    auto* look = scene.Find<UICanvasControllerInput>("/Canvas");
    scene.Touch(kBegan, 0, {800.0f, 300.0f});  // the mouse held on the right half, as touch 0
    scene.Step(1);
    scene.Touch(kMoved, 0, {820.0f, 300.0f});
    scene.Step(1);
    scene.Touch(kCancelled, 0, {820.0f, 300.0f});  // the lock key pressed mid-drag
    scene.Step(1);
    // Had the cancelled touch kept the look, the next frame would write the finger's movement over
    // this one.
    look->DesktopLookInput({7.0f, -3.0f});
    scene.Step(1);
    // The desktop look comes in with up positive and is flipped on its way to the record, so -3
    // becomes 3.
    EXPECT_EQ(record->look, Vec2(7.0f, 3.0f));
}

TEST(TouchLook, TheTouchLookOverwritesARelayedLookAndTheDesktopLookStandsInWithoutAFinger) {
    SceneFixture scene(Controls);
    auto* record = scene.Find<game::TovrinInputs>("/Cat");
    auto* look = scene.Find<UICanvasControllerInput>("/Canvas");
    // A relayed look goes straight into the record, with no frame needed and no flip of y. It
    // lasts only until the next frame, which finds no looking finger and no desktop look and
    // writes zero.
    look->VirtualLookInput({5.0f, 5.0f});
    EXPECT_EQ(record->look, Vec2(5.0f, 5.0f));
    scene.Step(1);
    EXPECT_EQ(record->look, Vec2(0.0f, 0.0f));

    look->sensitivity = 2.0f;
    look->DesktopLookInput({10.0f, 4.0f});  // pixels, up positive
    // After two frames the value is still there, so the desktop look holds until it is replaced
    // and is not used up by one frame. It is scaled and flipped like a touch: (10, 4) at
    // sensitivity 2 gives (20, -8).
    scene.Step(2);
    EXPECT_EQ(record->look, Vec2(20.0f, -8.0f));
    scene.Touch(kBegan, 1, {800.0f, 300.0f});  // a looking finger wins
    scene.Step(1);
    // The finger moves 3 pixels, doubled to 6. The desktop look is still set to (10, 4), and none
    // of it may show in the result.
    scene.Touch(kMoved, 1, {803.0f, 300.0f});
    scene.Step(1);
    EXPECT_EQ(record->look, Vec2(6.0f, 0.0f));
}

TEST(TouchLook, TheRelaysWriteTheRecord) {
    SceneFixture scene(Controls);
    auto* record = scene.Find<game::TovrinInputs>("/Cat");
    auto* look = scene.Find<UICanvasControllerInput>("/Canvas");
    // The relays write to the record during the call, so no Step is needed before the checks.
    // Unlike a touch or desktop look, the move keeps the sign of its y.
    look->VirtualMoveInput({0.5f, -1.0f});
    look->VirtualJumpInput(true);
    look->VirtualSprintInput(true);
    EXPECT_EQ(record->move, Vec2(0.5f, -1.0f));
    EXPECT_TRUE(record->jump);
    EXPECT_TRUE(record->sprint);
    // The release has to be relayed too: the record keeps the jump until it is told false.
    look->VirtualJumpInput(false);
    EXPECT_FALSE(record->jump);
}
