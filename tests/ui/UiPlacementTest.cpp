// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/ui/OnScreenButton.h"
#include "engine/ui/OnScreenStick.h"
#include "engine/ui/TouchZone.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiPlacement.h"
#include "tests/support/SceneFixture.h"
#include "tests/ui/UiTestScene.h"

using engine::Rect;
using engine::UiImage;
using engine::Vec2;
using testing_support::SceneFixture;

namespace {

// A 1920x1080 screen (one pixel a canvas unit) with a 100x100 floating button at the centre of its canvas.
struct Floating {
    SceneFixture scene;
    engine::Canvas* canvas = nullptr;
    engine::UiRect* button = nullptr;

    // The body runs after `scene` is constructed, so the size set here is not replaced by the one
    // the engine starts with.
    Floating() {
        ui_test::SetScreen({1920.0f, 1080.0f});
        engine::Scene& s = scene.GetScene();
        canvas = &ui_test::MakeCanvas(s);
        button =
            ui_test::MakeImage(s, canvas->GetNode(), "Prompt", {0.5f, 0.5f}, {0.0f, 0.0f}, {100.0f, 100.0f})
                .GetRect();
        // This makes the button a control itself, which the collecting test needs to show that it
        // leaves itself out.
        button->GetNode().AddComponent<engine::UiButton>();
    }
    // Where the button's centre lands on the screen for a wanted point.
    Vec2 Place(Vec2 wanted, std::vector<Rect> must, std::vector<Rect> rather = {}, float gap = 10.0f) {
        // PlaceClear's answer is an anchored position, not a screen point. Applying it and reading
        // the rectangle back lets the tests compare in screen pixels.
        button->anchoredPosition = engine::PlaceClear(*button, wanted, must, rather, gap);
        return button->ScreenRect().Center();
    }
};

// Rect holds a corner and a size, so the two corners are converted: {1600, 100} and {1800, 300}
// give a size of 200x200.
Rect Box(Vec2 min, Vec2 max) {
    return Rect{min, max - min};
}

void ExpectNear(Vec2 actual, Vec2 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1.0f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1.0f) << what;
}

}  // namespace

// The expected centres are a control's edge plus or minus the gap of 10 and the button's half size
// of 50. From {1700, 280}, going up to 360 is a move of 80 while going left to 1540 is 160, so the
// top wins. Between the two controls only 50 units are free and the button needs 120 with its
// gaps, so it goes to {1540, 310}.
TEST(UiPlacement, PutsTheButtonAtTheNearestPlaceClearOfWhatItMustAvoid) {
    struct Case {
        const char* name;
        Vec2 wanted;
        std::vector<Rect> must;
        Vec2 centre;  // where the button's centre lands
    };
    const Rect jump = Box({1600, 100}, {1800, 300});
    const Rect sprint = Box({1400, 100}, {1550, 250});
    const std::vector<Case> cases = {
        {"nothing in the way", {960, 540}, {jump}, {960, 540}},
        {"on the jump button, nearest its top", {1700, 280}, {jump}, {1700, 300 + 10 + 50}},
        {"on the jump button, nearest its left", {1610, 200}, {jump}, {1600 - 10 - 50, 200}},
        {"between two controls with no room: above the lower, left of the higher",
         {1575, 150},
         {jump, sprint},
         {1600 - 10 - 50, 250 + 10 + 50}},
        {"off the screen: held inside it", {2100, 1200}, {jump}, {1920 - 50, 1080 - 50}},
        {"on a control at the screen's edge: beside it, inside the screen",
         {1900, 200},
         {Box({1820, 0}, {1920, 400})},
         {1820 - 10 - 50, 200}},
    };
    for (const Case& c : cases) {
        // A new fixture for each case, so no position carries over from the one before.
        Floating floating;
        const Vec2 centre = floating.Place(c.wanted, c.must);
        ExpectNear(centre, c.centre, c.name);
        // Checked apart from the expected centre, so a wrong number in the table cannot hide an
        // overlap.
        for (const Rect& control : c.must) {
            EXPECT_FALSE(engine::Overlaps(floating.button->ScreenRect(), control)) << c.name;
        }
    }
}

TEST(UiPlacement, GivesUpWhatItWouldRatherAvoidBeforeWhatItMustAvoid) {
    Floating floating;
    const Rect jump = Box({1600, 100}, {1800, 300});
    const Rect object = Box({800, 400}, {1100, 700});
    // The wanted point is the object's centre, and clearing it takes 210 units in each of the four
    // directions. The expected value therefore also fixes that a tie goes to the place above.
    ExpectNear(floating.Place({950, 550}, {jump}, {object}), {950, 700 + 10 + 50},
               "beside the object, above it");
    // An object that fills the screen cannot be avoided: the button stands on it, still clear of the control.
    const Rect everything = Box({-100, -100}, {2100, 1300});
    // Below the jump button the centre would be at 40, too low for a half size of 50. Left, right
    // and above are all 160 away, and again above is expected.
    ExpectNear(floating.Place({1700, 200}, {jump}, {everything}), {1700, 360},
               "on the object, off the control");
    // Nor can controls that cover the screen: the button only stays inside its parent.
    ExpectNear(floating.Place({2000, 540}, {everything}), {1870, 540}, "kept inside");
}

TEST(UiPlacement, CollectsTheDrawnControlsOfItsCanvasButNotItselfTouchZonesOrHiddenOnes) {
    Floating floating;
    engine::Scene& s = floating.scene.GetScene();
    engine::Node& root = floating.canvas->GetNode();
    // Each control gets its own x, which is also its rectangle's left edge, so the x values found
    // at the end tell which controls were collected.
    auto control = [&](const char* name, Vec2 position) -> engine::Node& {
        return ui_test::MakeImage(s, root, name, {0.0f, 0.0f}, position, {100.0f, 100.0f}).GetNode();
    };
    control("Stick", {100, 100}).AddComponent<engine::OnScreenStick>();
    control("Jump", {300, 100}).AddComponent<engine::OnScreenButton>();
    control("Hide", {500, 100}).AddComponent<engine::UiButton>();
    control("Zone", {700, 100}).AddComponent<engine::TouchZone>();
    control("Hidden", {900, 100}).AddComponent<engine::UiButton>();
    // Only the graphic is switched off here and the node stays active; "Off" below covers the
    // inactive node.
    s.Find("/Canvas/Hidden")->GetComponent<UiImage>()->SetEnabled(false);
    control("Off", {1100, 100}).AddComponent<engine::UiButton>();
    s.Find("/Canvas/Off")->SetActive(false);
    control("Locked", {1300, 100}).AddComponent<engine::UiButton>().interactable = false;
    control("Picture", {1500, 100});  // a graphic of no control
    // A control inside the floating button moves along with it, so it must not count as an
    // obstacle.
    ui_test::MakeImage(s, floating.button->GetNode(), "Label", {0.5f, 0.5f}, {0, 0}, {40, 40})
        .GetNode()
        .AddComponent<engine::UiButton>();
    engine::Canvas& other = ui_test::MakeCanvas(s, "Other");
    ui_test::MakeImage(s, other.GetNode(), "Elsewhere", {0.0f, 0.0f}, {1700, 100}, {100, 100})
        .GetNode()
        .AddComponent<engine::UiButton>();
    floating.scene.Step();

    std::vector<Rect> found;
    engine::CollectControlRects(*floating.button, found);
    std::vector<float> xs;
    for (const Rect& rect : found) xs.push_back(rect.min.x);
    // Sorting keeps the check independent of the order in which the controls are collected.
    std::sort(xs.begin(), xs.end());
    EXPECT_EQ(xs, (std::vector<float>{100, 300, 500}));
}
