// SPDX-License-Identifier: MIT
// The hint button of the story house, in the shipped house: each press passes the ad gate's rewarded
// request, marks an object the cat has not acted on (never the marked one again while another is left),
// and is reported once the marker is up; the marker goes in the frame its object is acted on, and the
// button with the last object.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "game/services/AdManager.h"
#include "game/story/HintButton.h"
#include "tests/support/StoryHouse.h"

namespace story_test {
namespace {

constexpr const char* kButton = "/Player/PlayCanvas/HintButton";
constexpr const char* kMarker = "/Player/PlayCanvas/HelpCanvas/HintMarker";
constexpr const char* kPot = "/House/LivingRoom/FlowerPot";
constexpr const char* kLamp = "/House/LivingRoom/FloorLamp";

game::HintButton& Button(StoryHouse& house) {
    return *house.Find(kButton)->GetComponent<game::HintButton>();
}
bool MarkerShown(StoryHouse& house) {
    return house.Find(kMarker)->IsActiveInHierarchy();
}
game::ActionObject* ObjectAt(StoryHouse& house, const char* path) {
    for (game::ActionObject* object : house.Find(path)->GetComponents<game::ActionObject>()) return object;
    return nullptr;
}
// Leaves only the objects at `left` on offer (the others count as acted on).
void LeaveOnly(StoryHouse& house, const std::vector<const char*>& left) {
    for (const engine::Ref<game::ActionObject>& object : Button(house).list) {
        const std::string path = object->GetNode().Path();
        object->activated = std::none_of(left.begin(), left.end(), [&](const char* p) { return path == p; });
    }
}
int Count(const std::vector<std::string>& lines, const std::string& line) {
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}

// The button as the house starts it: its ad badge hidden, no marker, every listed object in the house.
TEST(HintButton, StartsWithItsBadgeAndMarkerHiddenAndAListOfTheHouse) {
    StoryHouse house;
    ASSERT_TRUE(house.loaded);
    house.Step(2);
    game::HintButton& button = Button(house);
    EXPECT_FALSE(button.adIcon->IsActiveSelf());
    EXPECT_FALSE(MarkerShown(house));
    EXPECT_TRUE(house.Find(kButton)->IsActiveInHierarchy());
    EXPECT_GE(button.list.size(), 9u);
    for (const engine::Ref<game::ActionObject>& object : button.list) EXPECT_NE(object.Get(), nullptr);
    EXPECT_EQ(house.log.Count("missing reference"), 0) << house.log.All();
}

// With one object left every press marks it, the marked one too; with two, a press never marks the one
// already marked. Each press is one rewarded request and one "HintUsed", reported with the marker up.
TEST(HintButton, OneCandidateIsAlwaysChosenAndTwoNeverRepeatTheMarkedOne) {
    struct Case {
        std::vector<const char*> left;
        bool alternates;
    };
    for (const Case& c : {Case{{kLamp}, false}, Case{{kPot, kLamp}, true}}) {
        SCOPED_TRACE(c.left.size());
        StoryHouse house;
        ASSERT_TRUE(house.loaded);
        house.Step(2);
        LeaveOnly(house, c.left);
        game::HintButton& button = Button(house);
        int markedAtReport = 0;
        house.analytics.onLine = [&](const std::string& line) {
            if (line == "1 custom HintUsed" && MarkerShown(house) && button.actionObject) ++markedAtReport;
        };
        const int requestsBefore = game::AdManager::Instance->rewardedRequests;
        const game::ActionObject* previous = nullptr;
        constexpr int kPresses = 40;
        for (int press = 0; press < kPresses; ++press) {
            button.ShowHint();
            const game::ActionObject* marked = button.actionObject.Get();
            ASSERT_NE(marked, nullptr);
            EXPECT_FALSE(marked->activated);
            if (c.alternates && previous) {
                EXPECT_NE(marked, previous) << "press " << press;
            }
            if (!c.alternates) {
                EXPECT_EQ(marked, ObjectAt(house, kLamp)) << marked->GetNode().Path();
            }
            previous = marked;
            house.Step();
            EXPECT_TRUE(MarkerShown(house));
        }
        EXPECT_EQ(game::AdManager::Instance->rewardedRequests - requestsBefore, kPresses);
        EXPECT_EQ(Count(house.analytics.lines, "1 custom HintUsed"), kPresses);
        EXPECT_EQ(Count(house.analytics.lines, "2 event HintUsed"), kPresses);
        EXPECT_EQ(markedAtReport, kPresses) << "reported after the marker was up";
    }
}

// The marker stands over its object on the screen, wholly inside the screen, and at the right edge when
// the cat turns its back on it.
TEST(HintButton, TheMarkerStandsOverItsObjectAndGoesRightWhenItIsBehind) {
    StoryHouse house({.screen = {2340.0f, 1080.0f}});
    ASSERT_TRUE(house.loaded);
    house.Step(2);
    LeaveOnly(house, {kLamp});
    Button(house).ShowHint();
    house.Step();
    const engine::Camera& camera = *engine::Camera::Main();
    const engine::UiRect& marker = *house.Find<engine::UiRect>(kMarker);
    const Vec3 lamp = house.Find(kLamp)->GetTransform().Position();
    const Vec3 seen = camera.WorldToScreenPoint(lamp);
    const engine::Rect rect = marker.ScreenRect();
    const engine::Vec2 screen = engine::Canvas::ScreenSize();
    if (seen.z > 0.0f && seen.x > rect.size.x && seen.x < screen.x - rect.size.x && seen.y > rect.size.y &&
        seen.y < screen.y - rect.size.y) {
        EXPECT_NEAR(rect.Center().x, seen.x, 1.0f);
        EXPECT_NEAR(rect.Center().y, seen.y, 1.0f);
    }
    // The camera turned round where it stands, in eight headings: some have the lamp behind.
    engine::Transform& view = engine::Camera::Main()->GetTransform();
    int behind = 0;
    for (int heading = 0; heading < 8; ++heading) {
        SCOPED_TRACE(heading * 45);
        view.SetRotation(engine::EulerDegrees(0.0f, heading * 45.0f, 0.0f));
        Button(house).PlaceTheButton(lamp);
        const engine::Rect at = marker.ScreenRect();
        EXPECT_GE(at.min.x, -0.5f);
        EXPECT_GE(at.min.y, -0.5f);
        EXPECT_LE(at.Max().x, screen.x + 0.5f);
        EXPECT_LE(at.Max().y, screen.y + 0.5f);
        if (glm::dot(view.Forward(), lamp - view.Position()) <= 0.0f) {
            ++behind;
            EXPECT_NEAR(at.Max().x, screen.x, 1.0f) << "at the right edge";
        }
    }
    EXPECT_GE(behind, 3);
}

// The marker goes in the very frame its object is acted on (the lamp, when it lands, in the physics step);
// the button stays while an object is left and goes in the frame the last one is acted on.
TEST(HintButton, TheMarkerGoesInTheFrameItsObjectIsActedOnAndTheButtonWithTheLast) {
    StoryHouse house;
    ASSERT_TRUE(house.loaded);
    house.Step(2);
    LeaveOnly(house, {kLamp, kPot});
    game::HintButton& button = Button(house);
    game::ActionObject& lamp = *ObjectAt(house, kLamp);
    game::ActionObject& pot = *ObjectAt(house, kPot);
    do {
        button.ShowHint();
    } while (button.actionObject.Get() != &lamp);
    house.Step();
    ASSERT_TRUE(MarkerShown(house));

    lamp.ActWithObject();
    ASSERT_TRUE(house.FramesUntil(
        [&] {
            if (MarkerShown(house) == lamp.activated) ADD_FAILURE() << "the marker outlived its object";
            return lamp.activated;
        },
        3.0f))
        << "the lamp fell";
    EXPECT_FALSE(MarkerShown(house));
    EXPECT_TRUE(house.Find(kButton)->IsActiveInHierarchy()) << "the pot is left";

    button.ShowHint();
    EXPECT_EQ(button.actionObject.Get(), &pot);
    house.Step();
    EXPECT_TRUE(MarkerShown(house));
    pot.ActWithObject();
    house.Step();
    EXPECT_FALSE(MarkerShown(house));
    EXPECT_FALSE(house.Find(kButton)->IsActiveInHierarchy()) << "nothing left to hint at";
    house.Seconds(1.0f);
    EXPECT_FALSE(house.Find(kButton)->IsActiveInHierarchy()) << "gone for the rest of the scene";
}

// A press granted in the frame the last object was acted on, before the button could go: the game goes on,
// no marker comes up and nothing is reported as a hint.
TEST(HintButton, APressWithNothingLeftShowsNothingReportsNothingAndTheGameGoesOn) {
    StoryHouse house;
    ASSERT_TRUE(house.loaded);
    house.Step(2);
    LeaveOnly(house, {kPot});
    game::HintButton& button = Button(house);
    button.ShowHint();
    house.Step();
    const game::ActionObject* marked = button.actionObject.Get();
    ObjectAt(house, kPot)->ActWithObject();
    const int requestsBefore = game::AdManager::Instance->rewardedRequests;
    button.ShowHint();
    EXPECT_EQ(game::AdManager::Instance->rewardedRequests - requestsBefore, 1) << "the gate was asked";
    EXPECT_EQ(button.actionObject.Get(), marked) << "no new target";
    EXPECT_EQ(Count(house.analytics.lines, "1 custom HintUsed"), 1) << "only the first press";
    house.Step();
    EXPECT_FALSE(MarkerShown(house));
    EXPECT_FALSE(house.Find(kButton)->IsActiveInHierarchy());
    house.Seconds(1.0f);
    EXPECT_EQ(house.log.Count("missing reference"), 0) << house.log.All();
}

}  // namespace
}  // namespace story_test
