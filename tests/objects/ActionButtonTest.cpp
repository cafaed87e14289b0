// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/OnScreenButton.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiPlacement.h"
#include "game/objects/ActionButton.h"
#include "game/player/CatSight.h"
#include "tests/player/PlayerTestScene.h"
#include "tests/support/SceneFixture.h"

using engine::Vec2;
using engine::Vec3;
using game::ActionButton;
using player_test::CountingAction;
using testing_support::SceneFixture;

namespace {
// The main camera at the origin looking along +z, and a 1280x720 canvas with a 100x100 prompt on it.
void Screen(engine::Scene& s) {
    engine::Node& eyes = s.CreateNode("Eyes");
    eyes.SetTag("MainCamera");
    eyes.AddComponent<engine::Camera>();
    engine::Node& root = s.CreateNode("Canvas");
    root.AddComponent<engine::Canvas>().referenceResolution = {1280.0f, 720.0f};
    engine::Node& prompt = s.CreateNode("Prompt", &root);
    prompt.AddComponent<engine::UiRect>().sizeDelta = {100.0f, 100.0f};
    prompt.AddComponent<engine::UiImage>().SetEnabled(false);
    auto& button = prompt.AddComponent<ActionButton>();
    // Bound in content as {"node": ".", "call": "Act"}.
    prompt.AddComponent<engine::UiButton>().onClick.bindings.push_back(engine::Binding::To(button, "Act"));
}

CountingAction& Object(SceneFixture& scene, const char* name, Vec3 position) {
    engine::Node& node = scene.GetScene().CreateNode(name);
    node.GetTransform().SetPosition(position);
    return node.AddComponent<CountingAction>();
}

// A solid box in the world: a wall, a piece of furniture, or an object's own shape.
engine::BoxCollider& Solid(engine::Node& node, Vec3 size, Vec3 centre = Vec3{0.0f}) {
    auto& box = node.AddComponent<engine::BoxCollider>();
    box.size = size;
    box.center = centre;
    return box;
}

engine::Node& Wall(SceneFixture& scene, Vec3 position, Vec3 size) {
    engine::Node& wall = scene.GetScene().CreateNode("Wall");
    wall.GetTransform().SetPosition(position);
    Solid(wall, size);
    return wall;
}

// A point `depth` in front of the camera that it sees at the pixel `screen`.
Vec3 AtPixel(Vec2 screen, float depth) {
    return engine::Camera::Main()->ScreenToWorldPoint({screen.x, screen.y, depth});
}

struct Prompt {
    SceneFixture scene{Screen};
    ActionButton& button = *scene.Find<ActionButton>("/Canvas/Prompt");
    engine::UiImage& image = *scene.Find<engine::UiImage>("/Canvas/Prompt");
    Prompt() { scene.Step(1); }
    // Steps until the next scan has run.
    void Scan() {
        const double last = button.lastCheckTime;
        while (button.lastCheckTime == last) scene.Step(1);
    }
    bool Shown() const { return image.IsEnabled(); }
    engine::Rect OnScreen() const { return button._rectTransform->ScreenRect(); }
};
}  // namespace

TEST(ActionButtonScan, StandsForTheFirstListedObjectOnOfferWithinReachThatTheCatSees) {
    struct Case {
        const char* name;
        Vec3 first;
        bool firstActivated;
        Vec3 second;
        bool secondActivated;
        bool wallBeforeFirst;  // a wall halfway between the eyes and the first object
        const char* found;     // the object the prompt stands for
        bool shown;
    };
    const Case cases[] = {
        {"the first listed, though the other is nearer",
         {0, 0, 2.5f},
         false,
         {0, 0, 1},
         false,
         false,
         "A",
         true},
        {"an activated one is passed over", {0, 0, 1}, true, {0, 0, 2}, false, false, "B", true},
        {"only activated ones: hidden, standing for the last in range",
         {0, 0, 1},
         true,
         {0, 0, 2},
         true,
         false,
         "B",
         false},
        {"one out of reach is not considered", {0, 0, 3.5f}, false, {0, 0, 2}, false, false, "B", true},
        {"exactly 3.0 is within reach", {0, 0, 3.0f}, false, {0, 0, 9}, false, false, "A", true},
        {"3.0 and a hair is not",
         {0, 0, std::nextafter(3.0f, 4.0f)},
         false,
         {0, 0, 9},
         false,
         false,
         "",
         false},
        {"behind the camera: the next one in view", {0, 0, -2}, false, {0, 0, 2}, false, false, "B", true},
        {"above the view: the next one in view", {0, 2.5f, 0.3f}, false, {0, 0, 2}, false, false, "B", true},
        {"beside the view: the next one in view", {2.5f, 0, 0.5f}, false, {0, 0, 2}, false, false, "B", true},
        {"behind a wall: the next one in view",
         {0.8f, 0, 2.5f},
         false,
         {-0.8f, 0, 2},
         false,
         true,
         "B",
         true},
        {"behind a wall and none other in view: hidden, standing for nothing",
         {0.8f, 0, 2.5f},
         false,
         {0, 0, -2},
         false,
         true,
         "",
         false},
    };
    for (const Case& c : cases) {
        Prompt prompt;
        CountingAction& a = Object(prompt.scene, "A", c.first);
        a.activated = c.firstActivated;
        CountingAction& b = Object(prompt.scene, "B", c.second);
        b.activated = c.secondActivated;
        if (c.wallBeforeFirst) Wall(prompt.scene, c.first * 0.5f, {0.6f, 0.6f, 0.05f});
        prompt.Scan();
        const game::ActionObject* found = prompt.button.foundedActionObject.Get();
        EXPECT_EQ(found ? found->GetNode().Name() : std::string(), c.found) << c.name;
        EXPECT_EQ(prompt.Shown(), c.shown) << c.name;
    }
}

// An object is looked at in the middle, top and bottom of its shape: one of them showing is enough, and the
// ray may end on the object's own shape. Its origin does not count: it may lie on an edge or off the shape
// (a door's hinge), showing when all the player could see is hidden.
TEST(ActionButtonScan, AnObjectIsSeenWhenAnyOfItsPointsShowsPastWhatStandsInFront) {
    struct Case {
        const char* name;
        Vec3 wallPosition;
        Vec3 wallSize;
        bool seen;
    };
    // A tall object 2.5 ahead, 1.2 high from 0.6 below the eyes; walls 1.2 ahead.
    const Case cases[] = {
        {"nothing in front", {0, -5, 0}, {0.1f, 0.1f, 0.1f}, true},
        {"a low wall hides its foot and middle, its top shows", {0, -0.35f, 1.2f}, {1.0f, 0.8f, 0.05f}, true},
        {"a high wall hides its top and middle, its foot shows", {0, 0.35f, 1.2f}, {1.0f, 0.8f, 0.05f}, true},
        {"a wall hides all of it", {0, 0, 1.2f}, {1.0f, 2.0f, 0.05f}, false},
        {"a wall hides its shape, not the origin beside it", {0.05f, 0, 1.2f}, {0.2f, 2.0f, 0.05f}, false},
    };
    for (const Case& c : cases) {
        Prompt prompt;
        // Its origin at its left edge, as a hinge is.
        CountingAction& tall = Object(prompt.scene, "Tall", {-0.15f, 0.0f, 2.5f});
        Solid(tall.GetNode(), {0.3f, 1.2f, 0.3f}, {0.15f, 0.0f, 0.0f});
        Wall(prompt.scene, c.wallPosition, c.wallSize);
        prompt.Scan();
        EXPECT_EQ(prompt.button.foundedActionObject.Get() == &tall, c.seen) << c.name;
        EXPECT_EQ(prompt.Shown(), c.seen) << c.name;
    }
}

TEST(ActionButtonScan, RunsOnlyWhenMoreThanThreeTenthsHavePassed) {
    Prompt prompt;
    prompt.scene.StepSeconds(0.35f);  // the first scan, with nothing in reach
    ASSERT_GT(prompt.button.lastCheckTime, 0.3f);
    Object(prompt.scene, "A", {0.0f, 0.0f, 1.0f});
    // Hold the clock and put the last scan exactly 0.3 before it.
    engine::Time::SetTimeScale(0.0f);
    const double now = engine::Time::Now();
    double last = now - 0.3f;
    while (now - last < 0.3f) last = std::nextafter(last, -1.0f);
    while (now - last > 0.3f) last = std::nextafter(last, 1.0f);
    ASSERT_EQ(now - last, 0.3f);
    prompt.button.lastCheckTime = last;
    prompt.scene.Step(1);
    EXPECT_FALSE(prompt.Shown());
    EXPECT_EQ(prompt.button.lastCheckTime, last);
    double earlier = last;
    while (!(now - earlier > 0.3f)) earlier = std::nextafter(earlier, -1.0f);
    prompt.button.lastCheckTime = earlier;  // the nearest time that is more than 0.3 before
    prompt.scene.Step(1);
    EXPECT_TRUE(prompt.Shown());
    EXPECT_EQ(prompt.button.lastCheckTime, now);

    // At the normal pace: about three scans a second.
    engine::Time::SetTimeScale(1.0f);
    int scans = 0;
    double seen = prompt.button.lastCheckTime;
    for (int frame = 0; frame < 180; ++frame) {
        prompt.scene.Step(1);
        if (prompt.button.lastCheckTime != seen) ++scans;
        seen = prompt.button.lastCheckTime;
    }
    EXPECT_GE(scans, 9);
    EXPECT_LE(scans, 10);
}

TEST(ActionButtonScan, AnObjectThatLeavesReachKeepsTheReferenceButHidesThePrompt) {
    Prompt prompt;
    CountingAction& a = Object(prompt.scene, "A", {0.0f, 0.0f, 2.0f});
    prompt.Scan();
    EXPECT_TRUE(prompt.Shown());
    a.GetTransform().SetPosition({0.0f, 0.0f, 5.0f});
    prompt.Scan();
    EXPECT_FALSE(prompt.Shown());
    EXPECT_EQ(prompt.button.foundedActionObject.Get(), &a);
    a.GetNode().Destroy();
    prompt.scene.Step(1);
    prompt.button.Act();  // a destroyed object reads as empty: nothing happens
    EXPECT_EQ(prompt.button.foundedActionObject.Get(), nullptr);
}

TEST(ActionButtonPlace, StandsBesideTheObjectFollowingItAndHidesAtOnceWhenItLeavesTheView) {
    Prompt prompt;
    CountingAction& a = Object(prompt.scene, "A", {0.5f, 0.2f, 2.0f});
    prompt.Scan();
    ASSERT_TRUE(prompt.Shown());
    // Beside the object: not over it, but as near as the prompt's half size and the gap allow.
    auto expectBeside = [&](const char* when) {
        const Vec3 screen = engine::Camera::Main()->WorldToScreenPoint(a.GetTransform().Position());
        const engine::Rect rect = prompt.OnScreen();
        EXPECT_FALSE(rect.Contains({screen.x, screen.y})) << when;
        EXPECT_LE(glm::distance(rect.Center(), Vec2{screen.x, screen.y}), 50.0f + 16.0f + 1.0f) << when;
    };
    expectBeside("found");
    a.GetTransform().SetPosition({-0.3f, -0.1f, 2.2f});
    prompt.scene.Step(1);
    expectBeside("moved");
    const Vec2 anchored = prompt.button._rectTransform->anchoredPosition;

    // Turned away in the frame of a scan: the scan hides it, and so does the placement in every frame after.
    struct Turn {
        const char* name;
        float yaw;
        float pitch;
    };
    for (const Turn turn :
         {Turn{"behind", 180.0f, 0.0f}, Turn{"to the side", 75.0f, 0.0f}, Turn{"up", 0.0f, -70.0f}}) {
        engine::Node& eyes = *prompt.scene.Find("/Eyes");
        prompt.Scan();
        ASSERT_TRUE(prompt.Shown()) << turn.name;
        eyes.GetTransform().SetRotation(engine::EulerDegrees(turn.pitch, turn.yaw, 0.0f));
        prompt.scene.Step(1);
        EXPECT_FALSE(prompt.Shown()) << turn.name;
        EXPECT_EQ(prompt.button._rectTransform->anchoredPosition, anchored)
            << turn.name << ": left where it was";
        // Back in front, it reappears only with the next scan.
        eyes.GetTransform().SetRotation(engine::kIdentity);
        prompt.button.image->SetEnabled(false);
        prompt.scene.Step(1);
        EXPECT_FALSE(prompt.Shown()) << turn.name;
        prompt.Scan();
        EXPECT_TRUE(prompt.Shown()) << turn.name;
    }
}

TEST(ActionButtonPlace, StaysWhollyInsideItsParentBesideObjectsAtTheEdgesOfTheView) {
    // 1280x720: the view's margin is a tenth of the height, 72 pixels.
    const Vec2 pixels[] = {{1200, 360}, {80, 360}, {640, 640}, {640, 80}, {1200, 640}, {80, 80}, {1000, 600}};
    for (const Vec2 pixel : pixels) {
        Prompt prompt;
        CountingAction& a = Object(prompt.scene, "A", AtPixel(pixel, 2.0f));
        prompt.Scan();
        ASSERT_EQ(prompt.button.foundedActionObject.Get(), &a) << pixel.x << ", " << pixel.y;
        const engine::Rect rect = prompt.OnScreen();
        EXPECT_GE(rect.min.x, -0.01f) << pixel.x << ", " << pixel.y;
        EXPECT_GE(rect.min.y, -0.01f) << pixel.x << ", " << pixel.y;
        EXPECT_LE(rect.Max().x, 1280.01f) << pixel.x << ", " << pixel.y;
        EXPECT_LE(rect.Max().y, 720.01f) << pixel.x << ", " << pixel.y;
        EXPECT_FALSE(rect.Contains(pixel)) << pixel.x << ", " << pixel.y;
    }
}

// A finger going for a control must land on it: the prompt moves aside from the controls wherever its object
// is seen, and from a large object's own shape too while there is room.
TEST(ActionButtonPlace, NeverCoversAControlNorItsObjectWhenThereIsRoom) {
    Prompt prompt;
    engine::Scene& s = prompt.scene.GetScene();
    engine::Node& canvas = *s.Find("/Canvas");
    engine::Node& jump = s.CreateNode("Jump", &canvas);
    auto& jumpRect = jump.AddComponent<engine::UiRect>();
    jumpRect.anchorMin = jumpRect.anchorMax = {1.0f, 0.0f};
    jumpRect.anchoredPosition = {-150.0f, 150.0f};
    jumpRect.sizeDelta = {200.0f, 200.0f};
    jump.AddComponent<engine::UiImage>();
    jump.AddComponent<engine::OnScreenButton>();
    CountingAction& a = Object(prompt.scene, "A", {0.0f, 0.0f, 2.0f});
    Solid(a.GetNode(), {0.3f, 0.3f, 0.3f});
    prompt.Scan();
    ASSERT_TRUE(prompt.Shown());
    for (float x = 80.0f; x <= 1200.0f; x += 80.0f) {
        for (float y = 80.0f; y <= 640.0f; y += 80.0f) {
            a.GetTransform().SetPosition(AtPixel({x, y}, 2.0f));
            prompt.scene.Step(1);
            if (!prompt.Shown()) prompt.Scan();
            ASSERT_TRUE(prompt.Shown()) << x << ", " << y;
            engine::Rect object{};
            ASSERT_TRUE(game::CatSight(*engine::Camera::Main()).ScreenBounds(a.GetNode(), object));
            EXPECT_FALSE(engine::Overlaps(prompt.OnScreen(), jumpRect.ScreenRect())) << x << ", " << y;
            EXPECT_FALSE(engine::Overlaps(prompt.OnScreen(), object)) << x << ", " << y;
        }
    }
}

TEST(ActionButtonAct, ThePressActsOnTheObjectItStandsForOnlyWhileShown) {
    Prompt prompt;
    CountingAction& a = Object(prompt.scene, "A", {0.0f, 0.0f, 2.0f});
    prompt.button.Act();  // nothing found yet: nothing happens
    prompt.Scan();
    const Vec2 onPrompt = prompt.OnScreen().Center();
    prompt.scene.Touch(engine::TouchPhase::Began, 1, onPrompt);
    prompt.scene.Step(1);
    prompt.scene.Touch(engine::TouchPhase::Ended, 1, onPrompt);
    prompt.scene.Step(1);
    EXPECT_EQ(a.acts, 1);  // the button on the prompt, bound to Act
    prompt.button.ActWhenShown();
    EXPECT_EQ(a.acts, 2);
    // Activated between scans: still shown and pressable until the next scan.
    a.activated = true;
    prompt.button.ActWhenShown();
    EXPECT_EQ(a.acts, 3);
    prompt.Scan();
    EXPECT_FALSE(prompt.Shown());
    prompt.button.ActWhenShown();
    prompt.scene.Touch(engine::TouchPhase::Began, 2, onPrompt);
    prompt.scene.Step(1);
    prompt.scene.Touch(engine::TouchPhase::Ended, 2, onPrompt);
    prompt.scene.Step(1);
    EXPECT_EQ(a.acts, 3);  // a hidden prompt cannot be pressed
}
