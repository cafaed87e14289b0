// SPDX-License-Identifier: MIT
// The mischief list on the play screen of the shipped sandbox: where it sits on phones of every shape, and
// what the touches on it do.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <string>
#include <vector>

#include "engine/core/Input.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiInput.h"
#include "engine/ui/UiRect.h"
#include "game/objects/FridgeDoor.h"
#include "game/objects/MischiefList.h"
#include "tests/objects/SandboxHouse.h"
#include "tests/support/SceneFixture.h"

using engine::Rect;
using engine::Vec2;
using objects_test::SandboxHouse;

namespace {

// Loads the sandbox at a given screen size, queues touches as input events and checks which part
// of the play screen responds. Layout tests compare screen rectangles and ask UiInput which
// control lies at a point; touch tests look at the outcome in the game, such as the cat's turn,
// its position or the fridge door. Queued input takes effect when the house is stepped, so a press
// and its release are put in separate steps.
constexpr const char* kCanvas = "/Player/PlayCanvas";
constexpr const char* kList = "/Player/PlayCanvas/Mischief";

// The comparisons are strict, so rectangles that merely share an edge do not overlap: 0 to 10 and
// 10 to 20 fail on 10 < 10.
bool Overlap(const Rect& a, const Rect& b) {
    return a.min.x < b.Max().x && b.min.x < a.Max().x && a.min.y < b.Max().y && b.min.y < a.Max().y;
}

// Edges count as inside here, so a part may sit flush against the border of the screen.
bool Inside(const Rect& inner, Vec2 screen) {
    return inner.min.x >= 0.0f && inner.min.y >= 0.0f && inner.Max().x <= screen.x &&
           inner.Max().y <= screen.y;
}

// Googletest's ASSERT macros cannot be used in a function that returns a value, so a missing part
// is recorded as a failure and a default Rect lets the test run on.
Rect ScreenRectOf(SandboxHouse& house, const std::string& path) {
    auto* rect = house.Find<engine::UiRect>(path);
    EXPECT_NE(rect, nullptr) << path;
    return rect ? rect->ScreenRect() : Rect{};
}

// A finger as the platform delivers the first one: a touch, and the primary pointer with it.
void Finger(engine::TouchPhase phase, Vec2 at) {
    testing_support::QueueTouch(phase, 1, at);
    // Movement goes out as a touch alone; the pointer events stand for the press and the release.
    if (phase == engine::TouchPhase::Moved) return;
    engine::InputEvent pointer;
    pointer.kind = phase == engine::TouchPhase::Began ? engine::InputEvent::Kind::PointerPress
                                                      : engine::InputEvent::Kind::PointerRelease;
    pointer.position = at;
    engine::Input::Current().Queue(pointer);
}

// The step between the two lets the press be handled before the release arrives.
void Tap(SandboxHouse& house, Vec2 at) {
    Finger(engine::TouchPhase::Began, at);
    house.Step();
    Finger(engine::TouchPhase::Ended, at);
    house.Step();
}

// Heading in radians, 0 along the z axis and growing towards x.
float Yaw(SandboxHouse& house) {
    const engine::Vec3 forward = house.Find("/Player/PlayerCat")->GetTransform().Forward();
    return std::atan2(forward.x, forward.z);
}

// The parameter is the screen size in pixels.
class MischiefListScreen : public ::testing::TestWithParam<Vec2> {};

}  // namespace

TEST_P(MischiefListScreen, TheButtonPanelAndCardStayOnScreenAndClearOfEveryControl) {
    const Vec2 screen = GetParam();
    SandboxHouse house(true, screen);
    ASSERT_TRUE(house.loaded);
    house.Step(2);
    game::MischiefList& list = *house.Find<game::MischiefList>(kList);
    // The panel, the toast and the box button are brought up together, so that the layout is
    // checked at its most crowded.
    list.Open();
    list.toast->SetActive(true);
    house.Find(std::string(kCanvas) + "/GetOutOfBoxButton")->SetActive(true);

    const std::vector<std::string> mine = {"Mischief/Button", "Mischief/Button/Badge", "Mischief/Panel",
                                           "Mischief/Toast"};
    const std::vector<std::string> controls = {"Joystick", "Jump", "Sprint", "GetOutOfBoxButton"};
    // Four parts against four controls give 16 pairs per screen shape, and each part must lie on
    // the screen as well.
    for (const std::string& part : mine) {
        const Rect rect = ScreenRectOf(house, std::string(kCanvas) + "/" + part);
        EXPECT_TRUE(Inside(rect, screen)) << part;
        for (const std::string& control : controls) {
            EXPECT_FALSE(Overlap(rect, ScreenRectOf(house, std::string(kCanvas) + "/" + control)))
                << part << " covers " << control;
        }
    }
}

TEST_P(MischiefListScreen, ThePromptAndTheHideButtonDrawnOverTheListTakeTheirOwnTouches) {
    SandboxHouse house(true, GetParam());
    ASSERT_TRUE(house.loaded);
    house.Step(2);
    engine::UiInput& ui = house.GetScene().System<engine::UiInput>();
    const Rect button = ScreenRectOf(house, std::string(kList) + "/Button");
    auto* listButton = house.Find<engine::UiButton>(std::string(kList) + "/Button");
    // The starting point: without an overlay the button's centre belongs to the list, so a change
    // further down comes from the overlay.
    ASSERT_EQ(ui.ControlAt(button.Center()), listButton);

    // The overlays follow what they stand for, so now and then one comes over the corner: it stays on top.
    for (const char* overlay : {"ActionPrompt", "HideButton"}) {
        SCOPED_TRACE(overlay);
        engine::Node& node = *house.Find(std::string(kCanvas) + "/" + overlay);
        // The image decides whether the overlay takes touches: with it enabled the overlay wins,
        // and with it disabled the point goes back to the list button.
        house.Find<engine::UiImage>(node.Path())->SetEnabled(true);
        engine::UiRect& rect = *node.GetComponent<engine::UiRect>();
        Vec2 local{0.0f};
        // The button's centre is in screen pixels while anchoredPosition is relative to the
        // parent, so the point is converted first.
        ASSERT_TRUE(rect.Parent()->ScreenPointToLocalPoint(button.Center(), nullptr, local));
        rect.anchoredPosition = local;
        // Asked without a step in between, so nothing that runs per step can move the overlay away
        // again.
        EXPECT_EQ(ui.ControlAt(button.Center()), node.GetComponent<engine::UiButton>());
        house.Find<engine::UiImage>(node.Path())->SetEnabled(false);
        EXPECT_EQ(ui.ControlAt(button.Center()), listButton);
    }
}

// Width to height of 16:9, 19.5:9 and 4:3, so both a very wide and a rather square screen are
// covered.
INSTANTIATE_TEST_SUITE_P(PhoneShapes, MischiefListScreen,
                         ::testing::Values(Vec2{1920.0f, 1080.0f}, Vec2{2340.0f, 1080.0f},
                                           Vec2{1440.0f, 1080.0f}),
                         [](const ::testing::TestParamInfo<Vec2>& shape) {
                             return std::to_string(static_cast<int>(shape.param.x)) + "x" +
                                    std::to_string(static_cast<int>(shape.param.y));
                         });

// The same spot is tapped twice, so the button must stay where it is and remain on top while the
// panel is open.
TEST(MischiefListTouch, TheButtonOpensAndClosesThePanel) {
    SandboxHouse house(true, {1280.0f, 720.0f});
    ASSERT_TRUE(house.loaded);
    house.Step(2);
    game::MischiefList& list = *house.Find<game::MischiefList>(kList);
    const Vec2 button = ScreenRectOf(house, std::string(kList) + "/Button").Center();
    Tap(house, button);
    EXPECT_TRUE(list.open);
    EXPECT_TRUE(list.panel->IsActiveInHierarchy());
    Tap(house, button);
    EXPECT_FALSE(list.open);
    EXPECT_FALSE(list.panel->IsActiveInHierarchy());
}

// Where the finger goes down decides who gets the drag. The first one starts 20 pixels inside the
// panel's right edge and travels 48, so from the fourth move, at 24 pixels, it is outside the
// panel and still must not turn the cat.
TEST(MischiefListTouch, ADragOnTheOpenPanelTurnsNothingWhileOneBesideItLooks) {
    SandboxHouse house(true, {1280.0f, 720.0f});
    ASSERT_TRUE(house.loaded);
    house.Step(2);
    house.Find<game::MischiefList>(kList)->Open();
    house.Step();
    const Rect panel = ScreenRectOf(house, std::string(kList) + "/Panel");
    // Where the panel reaches into the right half of the screen, a finger there would otherwise look about.
    const Vec2 onPanel{panel.Max().x - 20.0f, panel.Center().y};
    // Half of the 1280 pixel width. On the left half a drag that turns nothing would not show that
    // the panel took it.
    ASSERT_GT(onPanel.x, 640.0f);
    const Vec2 beside{panel.Max().x + 120.0f, panel.Center().y};

    for (const Vec2 start : {onPanel, beside}) {
        // Read afresh for each drag, so the second is not measured against the first.
        const float before = Yaw(house);
        Finger(engine::TouchPhase::Began, start);
        house.Step();
        for (int i = 1; i <= 8; ++i) {
            Finger(engine::TouchPhase::Moved, start + Vec2{6.0f * static_cast<float>(i), 0.0f});
            house.Step();
        }
        Finger(engine::TouchPhase::Ended, start + Vec2{48.0f, 0.0f});
        house.Step();
        const float turned = std::abs(Yaw(house) - before);
        if (start == onPanel) {
            EXPECT_LT(turned, 1e-4f) << "the panel took the finger";
        } else {
            // 0.05 radians is almost 3 degrees, well clear of the 0.0001 allowed above.
            EXPECT_GT(turned, 0.05f) << "beside the panel the finger looks";
        }
    }
    EXPECT_TRUE(house.Find<game::MischiefList>(kList)->open);
}

// The same tap is made twice, first with the panel over the door and then with it closed. The
// second one shows that the tap can reach the door, without which the first would prove nothing.
TEST(MischiefListTouch, ATapOnThePanelDoesNotReachTheThingBehindIt) {
    SandboxHouse house(true, {1280.0f, 720.0f});
    ASSERT_TRUE(house.loaded);
    // The cat stands a step from the fridge, facing its door.
    const std::string door = "/House/Kitchen/Fridge/Door";
    engine::Node& cat = *house.Find("/Player/PlayerCat");
    const engine::Vec3 hinge = house.Position(door);
    cat.GetTransform().SetPosition({hinge.x - 0.3f, 0.05f, hinge.z + 1.0f});
    // Turns the cat to face back along z, towards the door, as it was placed at a larger z than
    // the hinge.
    cat.GetTransform().SetRotation(engine::EulerDegrees(0.0f, 180.0f, 0.0f));
    // The prompt would stand over the door and is a control of its own; this is about the panel alone.
    house.Find(std::string(kCanvas) + "/ActionPrompt")->SetActive(false);
    house.Seconds(0.5f);
    auto& fridge = *house.Find<game::FridgeDoor>(door);
    game::MischiefList& list = *house.Find<game::MischiefList>(kList);

    // The panel laid over the door where the tap lands.
    const Vec2 centre{640.0f, 300.0f};
    list.Open();
    auto& panel = *list.panel->GetComponent<engine::UiRect>();
    Vec2 local{0.0f};
    ASSERT_TRUE(panel.Parent()->ScreenPointToLocalPoint(centre, nullptr, local));
    // Equal anchors in the middle of the parent stop the panel from stretching with it, and the
    // centred pivot makes anchoredPosition place the panel's middle on the tap.
    panel.anchorMin = panel.anchorMax = {0.5f, 0.5f};
    panel.pivot = {0.5f, 0.5f};
    panel.anchoredPosition = local;
    house.Step();
    // Makes sure that the panel really covers the point before the tap is judged.
    ASSERT_TRUE(house.GetScene().System<engine::UiInput>().IsOverPanel(centre));

    Tap(house, centre);
    // A few more steps give the door time to react, so that a closed door is not just a late one.
    house.Step(5);
    EXPECT_FALSE(fridge.opened) << "the press was the panel's";

    list.Close();
    house.Step();
    Tap(house, centre);
    house.Step(5);
    EXPECT_TRUE(fridge.opened) << "with the panel shut the same tap opens the fridge";
}

// The open list must not pause the game or block the stick.
TEST(MischiefListTouch, WithThePanelOpenTheCatStillWalksAndTheHouseGoesOn) {
    SandboxHouse house(true, {1280.0f, 720.0f});
    ASSERT_TRUE(house.loaded);
    house.Step(2);
    game::MischiefList& list = *house.Find<game::MischiefList>(kList);
    list.Open();
    const engine::Vec3 start = house.Position("/Player/PlayerCat");
    const Vec2 stick = ScreenRectOf(house, std::string(kCanvas) + "/Joystick").Center();
    // Finger 2 is sent as a touch alone, without the pointer events that Finger adds for the first
    // one.
    testing_support::QueueTouch(engine::TouchPhase::Began, 2, stick);
    house.Step();
    testing_support::QueueTouch(engine::TouchPhase::Moved, 2, stick + Vec2{0.0f, 90.0f});
    // No further events arrive during this second: the finger rests 90 pixels from where it went
    // down and the stick must keep the cat walking.
    house.Seconds(1.0f);
    testing_support::QueueTouch(engine::TouchPhase::Ended, 2, stick + Vec2{0.0f, 90.0f});
    house.Step();
    // Distance in any direction, as the test is about walking at all and not about where to.
    EXPECT_GT(glm::distance(house.Position("/Player/PlayerCat"), start), 0.5f);
    EXPECT_TRUE(list.open);
}
