// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "game/player/FirstPersonController.h"
#include "tests/player/PlayerTestScene.h"
#include "tests/support/SceneFixture.h"

using engine::Vec2;
using player_test::CountingAction;
using testing_support::SceneFixture;

namespace {
// Middle of a 1280 x 720 screen. The cat looks straight ahead, so a ray through this point meets
// the box at eye height in front of it.
constexpr Vec2 kCentre{640.0f, 360.0f};
// Well left of both the button and the Near box, so a press or release here picks neither.
constexpr Vec2 kAside{100.0f, 360.0f};

// The cat looks along +z from 1.6 up; a box 1.0 ahead of its eyes, another 1.3 ahead to the side, one out of
// reach, and a big button over the middle of the screen.
void Room(engine::Scene& s) {
    player_test::RegisterTestKinds();
    player_test::Floor(s);
    // Feet at 0.02 put the camera target at 0.02 + 1.6 = 1.62, the height of all three box
    // centres, so the middle of the screen aims at the middle of Near.
    player_test::Cat(s, {0.0f, 0.02f, 0.0f});
    player_test::ActionBox(s, "Near", {0.0f, 1.62f, 1.0f});
    player_test::ActionBox(s, "Side", {-1.2f, 1.62f, 0.5f});
    player_test::ActionBox(s, "Far", {5.0f, 1.62f, 1.8f});
    engine::Node& root = s.CreateNode("Canvas");
    root.AddComponent<engine::Canvas>();
    engine::Node& button = s.CreateNode("Button", &root);
    // The button covers kCentre, so the taps on Near in these tests also land on a UI control.
    button.AddComponent<engine::UiRect>().sizeDelta = {400.0f, 400.0f};
    button.AddComponent<engine::UiImage>();
    button.AddComponent<engine::UiButton>();
}

// A settled room for one case. The scene must stay the first member: the two references are bound
// from it as members initialise in order of declaration, and the constructor body then runs five
// frames before the test's first event.
struct TapRoom {
    SceneFixture scene{Room};
    CountingAction& near = *scene.Find<CountingAction>("/Near");
    CountingAction& side = *scene.Find<CountingAction>("/Side");
    TapRoom() { scene.Step(5); }
    // Moves the pointer without touching the button state. It only queues the event, so a Step
    // must follow for the game to see it.
    void Move(Vec2 to) {
        engine::InputEvent event;
        event.kind = engine::InputEvent::Kind::PointerMove;
        event.position = to;
        engine::Input::Current().Queue(event);
    }
    // Screen position of a world point.
    Vec2 OnScreen(engine::Vec3 world) const {
        // Pointer events take a flat position, so the depth in p.z is dropped.
        const engine::Vec3 p = engine::Camera::Main()->WorldToScreenPoint(world);
        return {p.x, p.y};
    }
};
}  // namespace

TEST(TapToAct, APressAndReleaseOnTheSameObjectWithinASecondActs) {
    struct Case {
        const char* name;
        int heldFrames;  // frames between press and release (0: both in one frame)
        int acts;
    };
    // At 60 frames a second, 59 frames last about 0.983 s and act, while 60 frames last the full
    // second and do not: the limit itself is already too long.
    const Case cases[] = {
        {"a tap within one frame", 0, 1}, {"half a second", 30, 1},      {"just under a second", 59, 1},
        {"exactly a second", 60, 0},      {"just past a second", 61, 0}, {"two seconds", 120, 0},
    };
    for (const Case& c : cases) {
        // A new room for each case starts the count at 0 and leaves no press behind from the case
        // before.
        TapRoom room;
        room.scene.Pointer(true, kCentre);
        // With 0 held frames the press and the release both reach the same Step, so the tap has to
        // be found without any frame in which the button is seen held.
        if (c.heldFrames > 0) room.scene.Step(c.heldFrames);
        room.scene.Pointer(false, kCentre);
        room.scene.Step(1);
        EXPECT_EQ(room.near.acts, c.acts) << c.name;
        // The remembered object must be cleared by the release whether or not it acted, or it
        // could be matched by a later release.
        EXPECT_EQ(game::FirstPersonController::Instance->raycastedObj.Get(), nullptr) << c.name;
    }
}

// A press the system takes back (focus lost, the pointer locked for mouse look) is no tap, even when the
// button still comes up over the object within the second.
TEST(TapToAct, APressTheSystemTookBackDoesNotAct) {
    struct Case {
        const char* name;
        std::function<void(SceneFixture&)> play;
        int acts;
    };
    // The holds here are a few frames at most, far below a second, so a count of 0 can only come
    // from the cancel and not from the time limit.
    const Case cases[] = {
        {"cancelled, then released over it",
         [](SceneFixture& s) {
             s.Pointer(true, kCentre);
             s.Step(5);
             s.CancelPointer();
             s.Step(5);
             s.Pointer(false, kCentre);
             s.Step(1);
         },
         0},
        {"pressed and cancelled within one frame, then released over it",
         [](SceneFixture& s) {
             s.Pointer(true, kCentre);
             s.CancelPointer();
             s.Step(1);
             s.Pointer(false, kCentre);
             s.Step(1);
         },
         0},
        {"cancelled, then a press elsewhere and a release over it",
         [](SceneFixture& s) {
             s.Pointer(true, kCentre);
             s.Step(1);
             s.CancelPointer();
             s.Step(1);
             // This press starts anew, away from Near. The release over Near must be compared with
             // it and not with the cancelled press, which did begin on Near.
             s.Pointer(true, kAside);
             s.Step(1);
             s.Pointer(false, kCentre);
             s.Step(1);
         },
         0},
        {"a fresh tap right after a cancel in the same frame still acts",
         [](SceneFixture& s) {
             s.Pointer(true, kAside);
             s.Step(1);
             s.CancelPointer();
             // Cancel, press and release share one Step, so they must be handled in the order they
             // were queued: the cancel ends the press at kAside but not the tap that follows it.
             s.Pointer(true, kCentre);
             s.Pointer(false, kCentre);
             s.Step(1);
         },
         1},
    };
    for (const Case& c : cases) {
        TapRoom room;
        c.play(room.scene);
        EXPECT_EQ(room.near.acts, c.acts) << c.name;
        EXPECT_EQ(game::FirstPersonController::Instance->raycastedObj.Get(), nullptr) << c.name;
    }
}

// Ten hours into a session the clock still tells a hold of 59 frames from one of exactly a second.
TEST(TapToAct, TheSecondStillHoldsTenHoursIntoTheGame) {
    struct Case {
        int heldFrames;
        int acts;
    };
    for (const Case c : {Case{59, 1}, Case{60, 0}}) {
        TapRoom room;
        // 2,160,000 advances move the clock alone, with no scene frames to run. Near 36000 a float
        // can only change in steps of 1/256 s, about a quarter of a frame, which could push a hold
        // of exactly one second to the wrong side of the limit.
        for (int frame = 0; frame < 10 * 3600 * 60; ++frame) engine::Time::Advance(SceneFixture::kStep);
        room.scene.Step(1);
        // Ten hours are 36000 s, and the six frames the room has run put the clock just above
        // that.
        ASSERT_GT(engine::Time::Now(), 36000.0);
        room.scene.Pointer(true, kCentre);
        room.scene.Step(c.heldFrames);
        room.scene.Pointer(false, kCentre);
        room.scene.Step(1);
        EXPECT_EQ(room.near.acts, c.acts) << c.heldFrames << " frames";
    }
}

TEST(TapToAct, OnlyThePressAndReleasePositionsCount) {
    TapRoom room;
    // Sliding off and coming back acts.
    room.scene.Pointer(true, kCentre);
    room.scene.Step(1);
    // The button stays down while the pointer leaves, so the object under the press has to be
    // remembered through these frames. The whole hold is 11 frames, inside the second.
    room.Move(kAside);
    room.scene.Step(5);
    room.Move(kCentre);
    room.scene.Step(5);
    room.scene.Pointer(false, kCentre);
    room.scene.Step(1);
    EXPECT_EQ(room.near.acts, 1);
    // Releasing off it, or over another object, does not.
    room.scene.Pointer(true, kCentre);
    room.scene.Step(3);
    room.scene.Pointer(false, kAside);
    room.scene.Step(1);
    const Vec2 side = room.OnScreen({-1.2f, 1.62f, 0.5f});
    // Press on Near, release on Side: the objects differ, so neither may act.
    room.scene.Pointer(true, kCentre);
    room.scene.Step(3);
    room.scene.Pointer(false, side);
    room.scene.Step(1);
    EXPECT_EQ(room.near.acts, 1);
    EXPECT_EQ(room.side.acts, 0);
    // Pressing the other object and releasing there acts on it: it is 1.3 from the eyes.
    room.scene.Pointer(true, side);
    room.scene.Pointer(false, side);
    room.scene.Step(1);
    EXPECT_EQ(room.side.acts, 1);
}

TEST(TapToAct, ReachesOnlyOneAndAHalfUnits) {
    struct Case {
        float distance;  // from the eyes to the box's near face
        int acts;
    };
    const Case cases[] = {{0.6f, 1}, {1.45f, 1}, {1.6f, 0}, {3.0f, 0}};
    for (const Case& c : cases) {
        TapRoom room;
        // The box is 0.4 wide, so its centre goes 0.2 behind the wanted face. For 1.45 the centre
        // is at 1.65, beyond the reach, yet it acts because the distance counts to the surface.
        room.near.GetTransform().SetPosition({0.0f, 1.62f, c.distance + 0.2f});
        room.scene.Pointer(true, kCentre);
        room.scene.Pointer(false, kCentre);
        room.scene.Step(1);
        EXPECT_EQ(room.near.acts, c.acts) << c.distance;
    }
}

TEST(TapToAct, APressThroughTheOnScreenControlsStillCounts) {
    TapRoom room;
    // Proves that UI really lies under the pointer; otherwise the test would pass without a
    // control in the way.
    ASSERT_FALSE(engine::RaycastAll(room.scene.GetScene(), kCentre).empty());
    room.scene.Pointer(true, kCentre);
    room.scene.Step(2);
    room.scene.Pointer(false, kCentre);
    room.scene.Step(1);
    EXPECT_EQ(room.near.acts, 1);
}

TEST(TapToAct, APressOnAPanelOverTheScreenIsThePanelsNotATapOnTheRoom) {
    TapRoom room;
    // The 300-wide panel lies within the 400-wide button, so kCentre is over both. The panel has
    // an image but no button of its own.
    engine::Node& panel = room.scene.GetScene().CreateNode("Panel", room.scene.Find("/Canvas"));
    panel.AddComponent<engine::UiRect>().sizeDelta = {300.0f, 300.0f};
    auto& image = panel.AddComponent<engine::UiImage>();
    for (const bool takesHits : {true, false}) {
        image.raycastTarget = takesHits;
        // Both passes share one room, so each is judged by the difference: the first adds 0, the
        // second adds 1.
        const int before = room.near.acts;
        room.scene.Pointer(true, kCentre);
        room.scene.Step(2);
        room.scene.Pointer(false, kCentre);
        room.scene.Step(1);
        EXPECT_EQ(room.near.acts - before, takesHits ? 0 : 1)
            << (takesHits ? "the panel takes the press"
                          : "a picture that takes no hits lets it through to the button");
    }
}

TEST(TapToAct, ActsWhateverTheActivatedFlagAndNotInABox) {
    TapRoom room;
    room.near.activated = true;
    room.scene.Pointer(true, kCentre);
    room.scene.Pointer(false, kCentre);
    room.scene.Step(1);
    EXPECT_EQ(room.near.acts, 1);
    // The taps before and after this line are the same, so only being in the box can explain why
    // the count stays at 1.
    game::CatPlayer::Instance->SetInBox(true);
    room.scene.Pointer(true, kCentre);
    room.scene.Pointer(false, kCentre);
    room.scene.Step(1);
    EXPECT_EQ(room.near.acts, 1);
}

TEST(TapToAct, ABoundCallActsAsATapWould) {
    TapRoom room;
    // The call names the node by path and the method by name. The count rises at once, with no
    // pointer event and no frame stepped.
    EXPECT_TRUE(room.scene.GetEngine().CallOperation("/Near", "ActWithObject"));
    EXPECT_EQ(room.near.acts, 1);
}
