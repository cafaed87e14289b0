// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "game/objects/ActionButton.h"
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
};
}  // namespace

TEST(ActionButtonScan, StandsForTheFirstListedObjectOnOfferWithinReach) {
    struct Case {
        const char* name;
        Vec3 first;
        bool firstActivated;
        Vec3 second;
        bool secondActivated;
        const char* found;  // the object the prompt stands for
        bool shown;
    };
    const Case cases[] = {
        {"the first listed, though the other is nearer", {0, 0, 2.5f}, false, {0, 0, 1}, false, "A", true},
        {"an activated one is passed over", {0, 0, 1}, true, {0, 0, 2}, false, "B", true},
        {"only activated ones: hidden, standing for the last in range", {0, 0, 1}, true, {0, 0, 2}, true, "B", false},
        {"one out of reach is not considered", {0, 0, 3.5f}, false, {0, 0, 2}, false, "B", true},
        {"exactly 3.0 is within reach", {0, 3.0f, 0}, false, {0, 0, 9}, false, "A", true},
        {"3.0 and a hair is not", {0, std::nextafter(3.0f, 4.0f), 0}, false, {0, 0, 9}, false, "", false},
        {"behind the camera counts for the scan", {0, 0, -2}, false, {0, 0, 9}, false, "A", false},
    };
    for (const Case& c : cases) {
        Prompt prompt;
        CountingAction& a = Object(prompt.scene, "A", c.first);
        a.activated = c.firstActivated;
        CountingAction& b = Object(prompt.scene, "B", c.second);
        b.activated = c.secondActivated;
        prompt.Scan();
        const game::ActionObject* found = prompt.button.foundedActionObject.Get();
        EXPECT_EQ(found ? found->GetNode().Name() : std::string(), c.found) << c.name;
        EXPECT_EQ(prompt.Shown(), c.shown) << c.name;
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

TEST(ActionButtonPlace, FollowsTheObjectAndHidesAtOnceWhenItIsBehind) {
    Prompt prompt;
    CountingAction& a = Object(prompt.scene, "A", {0.5f, 0.2f, 2.0f});
    prompt.Scan();
    ASSERT_TRUE(prompt.Shown());
    const Vec3 screen = engine::Camera::Main()->WorldToScreenPoint(a.GetTransform().Position());
    const Vec2 anchored = prompt.button._rectTransform->anchoredPosition;
    EXPECT_NEAR(anchored.x, screen.x - 640.0f, 0.01f);
    EXPECT_NEAR(anchored.y, screen.y - 360.0f, 0.01f);

    // Turned away in the frame of a scan: the scan shows it, the placement hides it again.
    engine::Node& eyes = *prompt.scene.Find("/Eyes");
    eyes.GetTransform().SetRotation(engine::EulerDegrees(0.0f, 180.0f, 0.0f));
    prompt.button.lastCheckTime = -1.0f;
    prompt.scene.Step(1);
    EXPECT_FALSE(prompt.Shown());
    EXPECT_EQ(prompt.button._rectTransform->anchoredPosition, anchored);  // left where it was
    // Back in front, it reappears only with the next scan.
    eyes.GetTransform().SetRotation(engine::kIdentity);
    prompt.scene.Step(1);
    EXPECT_FALSE(prompt.Shown());
    prompt.Scan();
    EXPECT_TRUE(prompt.Shown());
}

TEST(ActionButtonPlace, StaysWhollyInsideItsParent) {
    struct Case {
        Vec3 object;
        Vec2 expected;  // anchored position: half the canvas less half the prompt is 590 by 310
    };
    const Case cases[] = {
        {{2.9f, 0.0f, 0.5f}, {590.0f, 0.0f}},
        {{-2.9f, 0.0f, 0.5f}, {-590.0f, 0.0f}},
        {{0.0f, 2.9f, 0.5f}, {0.0f, 310.0f}},
        {{0.0f, -2.9f, 0.5f}, {0.0f, -310.0f}},
        {{2.0f, 2.0f, 0.3f}, {590.0f, 310.0f}},
    };
    for (const Case& c : cases) {
        Prompt prompt;
        Object(prompt.scene, "A", c.object);
        prompt.Scan();
        const Vec2 anchored = prompt.button._rectTransform->anchoredPosition;
        EXPECT_NEAR(anchored.x, c.expected.x, 0.01f) << c.object.x << ", " << c.object.y;
        EXPECT_NEAR(anchored.y, c.expected.y, 0.01f) << c.object.x << ", " << c.object.y;
    }
}

TEST(ActionButtonAct, ThePressActsOnTheObjectItStandsForOnlyWhileShown) {
    Prompt prompt;
    CountingAction& a = Object(prompt.scene, "A", {0.0f, 0.0f, 2.0f});
    prompt.button.Act();  // nothing found yet: nothing happens
    prompt.Scan();
    prompt.scene.Touch(engine::TouchPhase::Began, 1, {640.0f, 360.0f});
    prompt.scene.Step(1);
    prompt.scene.Touch(engine::TouchPhase::Ended, 1, {640.0f, 360.0f});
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
    prompt.scene.Touch(engine::TouchPhase::Began, 2, {640.0f, 360.0f});
    prompt.scene.Step(1);
    prompt.scene.Touch(engine::TouchPhase::Ended, 2, {640.0f, 360.0f});
    prompt.scene.Step(1);
    EXPECT_EQ(a.acts, 3);  // a hidden prompt cannot be pressed
}
