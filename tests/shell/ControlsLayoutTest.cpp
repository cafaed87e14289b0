// SPDX-License-Identifier: MIT
// The play screen's controls on phones of every shape, right- and left-handed: each wholly on the screen,
// each taken by a finger put on it (nothing drawn over it takes the touch), none over another, nor over
// the pause and list buttons, the list's toast or the captions' cards; in the story house the hint button
// among them, clear of the tally and the tutorial's instruction, and the marks never taking a touch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/Input.h"
#include "engine/core/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/scene/Assets.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiGraphic.h"
#include "engine/ui/UiRect.h"
#include "tests/player/PlayScene.h"

using engine::Rect;
using engine::Vec2;
using engine::Vec3;

namespace {
constexpr const char* kCanvas = "/Player/PlayCanvas/";
const std::vector<std::string> kControls = {"Joystick", "Sprint", "Jump", "PauseButton", "Mischief/Button"};

bool Overlap(const Rect& a, const Rect& b) {
    return a.min.x < b.Max().x && b.min.x < a.Max().x && a.min.y < b.Max().y && b.min.y < a.Max().y;
}

bool Within(const engine::Node* node, const engine::Node& root) {
    for (; node; node = node->Parent()) {
        if (node == &root) return true;
    }
    return false;
}

struct Shape {
    const char* name;
    Vec2 screen;
};
const std::vector<Shape> kShapes = {
    {"16:9", {1920.0f, 1080.0f}}, {"19.5:9", {2340.0f, 1080.0f}}, {"4:3", {1440.0f, 1080.0f}}};
}  // namespace

class ControlsLayout : public ::testing::TestWithParam<bool> {};

TEST_P(ControlsLayout, EveryControlIsOnScreenTakesItsTouchAndKeepsClearOfTheOverlays) {
    const bool leftHanded = GetParam();
    for (const Shape& shape : kShapes) {
        engine::Input::Current().Reset();
        player_test::PlayScene play;
        ASSERT_TRUE(play.loaded);
        engine::Input::Current().SetScreenSize(shape.screen);
        engine::Prefs::SetInt("left_handed", leftHanded ? 1 : 0);
        engine::Prefs::SetInt("captions", 1);
        play.Step(3);
        // Captions up on both sides and behind, the list's toast showing.
        const engine::Transform& view = engine::Camera::Main()->GetTransform();
        const Vec3 ear = engine::Audio::Listener().position;
        std::string error;
        const auto crash = engine::Assets::Get<engine::SoundClip>("sounds/lamp_break", error);
        const auto hiss = engine::Assets::Get<engine::SoundClip>("sounds/cat_hiss", error);
        const auto hmm = engine::Assets::Get<engine::SoundClip>("sounds/granny_hmm", error);
        ASSERT_TRUE(crash && hiss && hmm) << error;
        engine::Audio::PlayClipAtPoint(play.GetScene(), crash, ear + view.Right() * 3.0f);
        engine::Audio::PlayClipAtPoint(play.GetScene(), hiss, ear - view.Right() * 3.0f);
        engine::Audio::PlayClipAtPoint(play.GetScene(), hmm, ear - view.Forward() * 3.0f);
        play.Find(std::string(kCanvas) + "Mischief/Toast")->SetActive(true);
        play.Step(1);

        std::vector<Rect> overlays;
        for (const char* path :
             {"Captions/Caption0", "Captions/Caption1", "Captions/Caption2", "Mischief/Toast"}) {
            engine::Node* node = play.Find(std::string(kCanvas) + path);
            ASSERT_NE(node, nullptr) << path;
            ASSERT_TRUE(node->IsActiveInHierarchy()) << path;
            overlays.push_back(node->GetComponent<engine::UiRect>()->ScreenRect());
        }
        std::vector<Rect> placed;
        for (const std::string& name : kControls) {
            const std::string where = std::string(shape.name) + (leftHanded ? " left-handed " : " ") + name;
            engine::Node* node = play.Find(kCanvas + name);
            ASSERT_NE(node, nullptr) << where;
            const Rect rect = node->GetComponent<engine::UiRect>()->ScreenRect();
            EXPECT_GE(rect.min.x, 0.0f) << where;
            EXPECT_GE(rect.min.y, 0.0f) << where;
            EXPECT_LE(rect.Max().x, shape.screen.x) << where;
            EXPECT_LE(rect.Max().y, shape.screen.y) << where;
            const std::vector<engine::UiHit> hits = engine::RaycastAll(play.GetScene(), rect.Center());
            ASSERT_FALSE(hits.empty()) << where;
            EXPECT_TRUE(Within(&hits.front().graphic->GetNode(), *node))
                << where << " is under " << hits.front().graphic->GetNode().Path();
            for (const Rect& other : placed)
                EXPECT_FALSE(Overlap(rect, other)) << where << " over another control";
            for (const Rect& overlay : overlays)
                EXPECT_FALSE(Overlap(rect, overlay)) << where << " under an overlay";
            placed.push_back(rect);
        }
        // The stick on the thumb's side, jump and sprint on the other.
        const auto centreX = [&](const std::string& name) {
            return play.Find<engine::UiRect>(kCanvas + name)->ScreenRect().Center().x / shape.screen.x;
        };
        EXPECT_EQ(centreX("Joystick") > 0.5f, leftHanded) << shape.name;
        EXPECT_EQ(centreX("Jump") < 0.5f, leftHanded) << shape.name;
        EXPECT_EQ(centreX("Sprint") < 0.5f, leftHanded) << shape.name;
    }
    engine::Input::Current().Reset();
    engine::Input::Current().SetScreenSize({1280.0f, 720.0f});
}

INSTANTIATE_TEST_SUITE_P(Hands, ControlsLayout, ::testing::Values(false, true),
                         [](const auto& hands) { return hands.param ? "LeftHanded" : "RightHanded"; });

// The mirror follows the switch while playing and puts every control back where it was.
TEST(ControlsMirror, SwitchedOnAndOffInPlayTheControlsComeBackToTheirPlaces) {
    engine::Input::Current().Reset();
    player_test::PlayScene play;
    ASSERT_TRUE(play.loaded);
    play.Step(2);
    std::vector<Rect> before;
    for (const std::string& name : kControls)
        before.push_back(play.Find<engine::UiRect>(kCanvas + name)->ScreenRect());
    engine::Prefs::SetInt("left_handed", 1);
    play.Step(1);
    const Rect stick = play.Find<engine::UiRect>(std::string(kCanvas) + "Joystick")->ScreenRect();
    EXPECT_NEAR(stick.Max().x, engine::Canvas::ScreenSize().x - before[0].min.x, 0.5f)
        << "as far from the edge";
    engine::Prefs::SetInt("left_handed", 0);
    play.Step(1);
    for (std::size_t i = 0; i < kControls.size(); ++i) {
        const Rect now = play.Find<engine::UiRect>(kCanvas + kControls[i])->ScreenRect();
        EXPECT_NEAR(now.min.x, before[i].min.x, 0.01f) << kControls[i];
        EXPECT_NEAR(now.min.y, before[i].min.y, 0.01f) << kControls[i];
    }
}

// The story house on a fresh device, with the tutorial's instruction and mark up and a hint marked: the hint
// button is on the screen, takes its touch and keeps clear of every other control and of the tally and the
// instruction; the mark and the hint marker, wherever they float, never take a control's touch.
class StoryControlsLayout : public ::testing::TestWithParam<bool> {};

TEST_P(StoryControlsLayout, TheHintButtonKeepsClearAndTheMarksNeverTakeAControlsTouch) {
    const bool leftHanded = GetParam();
    const std::vector<std::string> controls = {"Joystick", "Sprint", "Jump", "PauseButton", "HintButton"};
    for (const Shape& shape : kShapes) {
        engine::Input::Current().Reset();
        player_test::PlayScene play("StoryScene");
        ASSERT_TRUE(play.loaded);
        engine::Input::Current().SetScreenSize(shape.screen);
        engine::Prefs::SetInt("left_handed", leftHanded ? 1 : 0);
        play.Step(3);
        play.Find<engine::UiButton>(std::string(kCanvas) + "HintButton")->Click();
        play.Step(1);
        std::vector<Rect> overlays;
        for (const char* path : {"/Player/PlayCanvas/TallyBar", "/Player/PlayCanvas/HelpCanvas/PotStep"}) {
            engine::Node* node = play.Find(path);
            ASSERT_TRUE(node && node->IsActiveInHierarchy()) << path;
            overlays.push_back(node->GetComponent<engine::UiRect>()->ScreenRect());
        }
        for (const char* path :
             {"/Player/PlayCanvas/HelpCanvas/TutorialMark", "/Player/PlayCanvas/HelpCanvas/HintMarker"})
            ASSERT_TRUE(play.Find(path)->IsActiveInHierarchy()) << path;

        std::vector<Rect> placed;
        for (const std::string& name : controls) {
            const std::string where = std::string(shape.name) + (leftHanded ? " left-handed " : " ") + name;
            const Rect rect = play.Find<engine::UiRect>(kCanvas + name)->ScreenRect();
            EXPECT_GE(rect.min.x, 0.0f) << where;
            EXPECT_GE(rect.min.y, 0.0f) << where;
            EXPECT_LE(rect.Max().x, shape.screen.x) << where;
            EXPECT_LE(rect.Max().y, shape.screen.y) << where;
            for (const Rect& other : placed)
                EXPECT_FALSE(Overlap(rect, other)) << where << " over another control";
            for (const Rect& overlay : overlays)
                EXPECT_FALSE(Overlap(rect, overlay)) << where << " under an overlay";
            placed.push_back(rect);
        }
        // The mark and the marker moved over each control in turn: a finger on the control still gets it.
        for (const char* floating :
             {"/Player/PlayCanvas/HelpCanvas/TutorialMark", "/Player/PlayCanvas/HelpCanvas/HintMarker"}) {
            engine::UiRect& mark = *play.Find<engine::UiRect>(floating);
            for (const std::string& name : controls) {
                const Rect rect = play.Find<engine::UiRect>(kCanvas + name)->ScreenRect();
                const engine::UiSpace space = mark.Parent()->ScreenSpace();
                mark.anchoredPosition +=
                    space.FromScreen(rect.Center()) - space.FromScreen(mark.ScreenRect().Center());
                const std::vector<engine::UiHit> hits = engine::RaycastAll(play.GetScene(), rect.Center());
                ASSERT_FALSE(hits.empty()) << floating << " over " << name;
                EXPECT_TRUE(Within(&hits.front().graphic->GetNode(), *play.Find(kCanvas + name)))
                    << shape.name << ": " << floating << " over " << name << " takes "
                    << hits.front().graphic->GetNode().Path();
            }
        }
    }
    engine::Input::Current().Reset();
    engine::Input::Current().SetScreenSize({1280.0f, 720.0f});
}

INSTANTIATE_TEST_SUITE_P(Hands, StoryControlsLayout, ::testing::Values(false, true),
                         [](const auto& hands) { return hands.param ? "LeftHanded" : "RightHanded"; });
