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
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiGraphic.h"
#include "engine/ui/UiRect.h"
#include "game/shell/ControlsLayoutEditor.h"
#include "game/shell/SettingsScreen.h"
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

// Every control wholly on the screen, taking a tap at its centre, over no other control and under no
// overlay, with captions up on both sides and behind and the list's toast showing; the stick on the thumb's
// side, jump and sprint on the other.
void ExpectEveryControlOnScreenAndClear(player_test::PlayScene& play, const Shape& shape, bool leftHanded,
                                        const std::string& context = "") {
    engine::Prefs::SetInt("captions", 1);
    play.Step(1);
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
        const std::string where =
            context + std::string(shape.name) + (leftHanded ? " left-handed " : " ") + name;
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
    play.Find(std::string(kCanvas) + "Mischief/Toast")->SetActive(false);
}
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
        play.Step(3);
        ExpectEveryControlOnScreenAndClear(play, shape, leftHanded);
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

namespace {
constexpr const char* kPause = "/Player/PauseCanvas/";

Vec2 CentreOf(player_test::PlayScene& play, const std::string& path) {
    auto* rect = play.Find<engine::UiRect>(path);
    EXPECT_NE(rect, nullptr) << path;
    return rect ? rect->ScreenRect().Center() : Vec2{0.0f};
}

// Through the real screens: pause, settings, their second page, the layout line.
void OpenEditor(player_test::PlayScene& play) {
    play.Tap(CentreOf(play, std::string(kCanvas) + "PauseButton"));
    play.Tap(CentreOf(play, std::string(kPause) + "Panel/Card/SettingsButton"));
    play.Tap(CentreOf(play, std::string(kPause) + "Settings/Card/MorePage"));
    play.Tap(CentreOf(play, std::string(kPause) + "Settings/Card/MoreRows/EditLayout"));
    ASSERT_TRUE(play.Find(std::string(kPause) + "LayoutEditor")->IsActiveInHierarchy());
}

// Done in the editor, Done in the settings, Resume.
void CloseEditor(player_test::PlayScene& play) {
    play.Tap(CentreOf(play, std::string(kPause) + "LayoutEditor/Panel/Done"));
    ASSERT_TRUE(play.Find(std::string(kPause) + "Settings")->IsActiveInHierarchy()) << "back to the settings";
    play.Tap(CentreOf(play, std::string(kPause) + "Settings/Card/Done"));
    play.Tap(CentreOf(play, std::string(kPause) + "Panel/Card/Resume"));
}

// A finger put on `control` drags it by `by` pixels in 30 frames.
void Drag(player_test::PlayScene& play, const std::string& control, Vec2 by) {
    const Vec2 start = CentreOf(play, kCanvas + control);
    testing_support::QueueTouch(engine::TouchPhase::Began, 6, start);
    play.Step(1);
    for (int i = 1; i <= 30; ++i) {
        testing_support::QueueTouch(engine::TouchPhase::Moved, 6,
                                    start + by * (static_cast<float>(i) / 30.0f));
        play.Step(1);
    }
    testing_support::QueueTouch(engine::TouchPhase::Ended, 6, start + by);
    play.Step(1);
}

void Press(player_test::PlayScene& play, const char* button, int times) {
    for (int i = 0; i < times; ++i)
        play.Tap(CentreOf(play, std::string(kPause) + "LayoutEditor/Panel/" + button));
}

Rect RectOf(player_test::PlayScene& play, const std::string& control) {
    return play.Find<engine::UiRect>(kCanvas + control)->ScreenRect();
}
}  // namespace

// The player tries to break the layout: controls dragged onto each other, off the screen and into the middle,
// and made as big as they go. Every control still ends on the screen, clear of the others and the overlays,
// for the hand it was edited with and, mirrored on top of the edit, for the other hand.
TEST_P(ControlsLayout, AnEditedLayoutKeepsEveryControlOnScreenAndClearForEitherHand) {
    const bool leftHanded = GetParam();
    for (const Shape& shape : kShapes) {
        engine::Input::Current().Reset();
        player_test::PlayScene play;
        ASSERT_TRUE(play.loaded);
        engine::Input::Current().SetScreenSize(shape.screen);
        engine::Prefs::SetInt("left_handed", leftHanded ? 1 : 0);
        play.Step(3);
        const Rect stickBefore = RectOf(play, "Joystick");
        const Rect jumpBefore = RectOf(play, "Jump");
        OpenEditor(play);
        if (HasFatalFailure()) return;
        const float side = leftHanded ? -1.0f : 1.0f;  // towards the stick's own edge
        Drag(play, "Joystick", {0.0f, 0.0f});          // touched: the one the size buttons change
        Press(play, "Bigger", 3);
        const Vec2 sprint = CentreOf(play, std::string(kCanvas) + "Sprint");
        Drag(play, "Jump", (sprint - CentreOf(play, std::string(kCanvas) + "Jump")) * 1.5f);  // onto sprint
        Drag(play, "Joystick", {-side * shape.screen.x, -shape.screen.y});  // off the corner
        Press(play, "Bigger", 8);                                           // as big as it goes there
        Drag(play, "PauseButton",
             CentreOf(play, std::string(kCanvas) + "Mischief/Button") -
                 CentreOf(play, std::string(kCanvas) + "PauseButton"));  // onto the list
        Drag(play, "Sprint", shape.screen * 0.5f - sprint);              // into the middle
        Drag(play, "Mischief/Button", {0.0f, -shape.screen.y});          // down the screen's edge
        CloseEditor(play);
        if (HasFatalFailure()) return;
        play.Step(2);

        const std::string where = std::string(shape.name) + (leftHanded ? " left-handed" : "");
        std::string rects;
        for (const std::string& name : kControls) {
            const Rect r = RectOf(play, name);
            rects += " " + name + " " + std::to_string(r.min.x) + "," + std::to_string(r.min.y) + " " +
                     std::to_string(r.size.x);
        }
        EXPECT_GT(RectOf(play, "Joystick").size.x, stickBefore.size.x * 1.2f)
            << where << ": the stick grew;" << rects;
        EXPECT_GT(glm::distance(RectOf(play, "Jump").Center(), jumpBefore.Center()), 20.0f)
            << where << ": jump moved";
        ExpectEveryControlOnScreenAndClear(play, shape, leftHanded, "edited ");
        engine::Prefs::SetInt("left_handed", leftHanded ? 0 : 1);
        play.Step(2);
        ExpectEveryControlOnScreenAndClear(play, shape, !leftHanded, "edited, then the other hand: ");
    }
    engine::Input::Current().Reset();
    engine::Input::Current().SetScreenSize({1280.0f, 720.0f});
}

// A layout belongs to its screen shape: an edit at 16:9 leaves 4:3 as the game made it, comes back on 16:9,
// and is there again after the game is killed and started on the same device. Reset puts it back.
TEST(ControlsLayoutEditor, ALayoutIsKeptPerScreenShapeAcrossARestartAndResetPutsItBack) {
    engine::Input::Current().Reset();
    player_test::PlayScene play;
    ASSERT_TRUE(play.loaded);
    const Vec2 wide{1920.0f, 1080.0f};
    const Vec2 square{1440.0f, 1080.0f};
    engine::Input::Current().SetScreenSize(wide);
    play.Step(3);
    const Rect jumpWide = RectOf(play, "Jump");
    engine::Input::Current().SetScreenSize(square);
    play.Step(1);
    const Rect jumpSquare = RectOf(play, "Jump");
    engine::Input::Current().SetScreenSize(wide);
    play.Step(1);

    OpenEditor(play);
    Drag(play, "Jump", {-60.0f, 150.0f});
    Press(play, "Smaller", 2);
    CloseEditor(play);
    play.Step(1);
    const Rect jumpEdited = RectOf(play, "Jump");
    EXPECT_NEAR(jumpEdited.Center().x, jumpWide.Center().x - 60.0f, 2.0f);
    EXPECT_NEAR(jumpEdited.Center().y, jumpWide.Center().y + 150.0f, 2.0f);
    EXPECT_NEAR(jumpEdited.size.x, jumpWide.size.x * 0.8f, 1.0f) << "two steps smaller";

    engine::Input::Current().SetScreenSize(square);
    play.Step(1);
    EXPECT_EQ(RectOf(play, "Jump").Center(), jumpSquare.Center()) << "4:3 has a layout of its own";

    // Killed and started again on the same device: the layout comes from the file.
    engine::Prefs::Open(play.data.Path());
    engine::Input::Current().SetScreenSize(wide);
    engine::SceneManager::Current()->LoadNow("SandboxScene");
    play.Step(2);
    EXPECT_NEAR(RectOf(play, "Jump").Center().x, jumpEdited.Center().x, 1.0f);
    EXPECT_NEAR(RectOf(play, "Jump").size.x, jumpEdited.size.x, 1.0f);

    OpenEditor(play);
    Press(play, "Reset", 1);
    CloseEditor(play);
    play.Step(1);
    EXPECT_NEAR(RectOf(play, "Jump").Center().x, jumpWide.Center().x, 0.01f);
    EXPECT_NEAR(RectOf(play, "Jump").size.x, jumpWide.size.x, 0.01f);
    engine::Input::Current().Reset();
    engine::Input::Current().SetScreenSize({1280.0f, 720.0f});
}

// A left-handed player drags the mirrored stick to the left: it goes left on the screen, and the right-handed
// layout it is kept as holds it mirrored.
TEST(ControlsLayoutEditor, ALeftHandedDragMovesTheStickWhereTheFingerGoes) {
    engine::Input::Current().Reset();
    player_test::PlayScene play;
    ASSERT_TRUE(play.loaded);
    engine::Prefs::SetInt("left_handed", 1);
    play.Step(3);
    const Rect before = RectOf(play, "Joystick");
    OpenEditor(play);
    Drag(play, "Joystick", {-80.0f, 0.0f});
    CloseEditor(play);
    play.Step(1);
    EXPECT_NEAR(RectOf(play, "Joystick").Center().x, before.Center().x - 80.0f, 2.0f);
    engine::Prefs::SetInt("left_handed", 0);
    play.Step(1);
    const float mirrored = engine::Canvas::ScreenSize().x - RectOf(play, "Joystick").Center().x;
    EXPECT_NEAR(mirrored, before.Center().x - 80.0f, 2.0f);
    engine::Input::Current().Reset();
}

// The menu has no controls to move: its settings show no layout line.
TEST(ControlsLayoutEditor, TheMenusSettingsOfferNoLayoutLine) {
    engine::Input::Current().Reset();
    player_test::PlayScene menu("MainMenu");
    ASSERT_TRUE(menu.loaded);
    menu.Step(2);
    menu.Find("/UI/Settings")->SetActive(true);
    menu.Step(1);
    menu.Find<game::SettingsScreen>("/UI/Settings")->NextPage();
    menu.Step(1);
    EXPECT_TRUE(menu.Find("/UI/Settings/Card/MoreRows")->IsActiveInHierarchy());
    EXPECT_FALSE(menu.Find("/UI/Settings/Card/MoreRows/EditLayout")->IsActiveInHierarchy());
}

// In the story house the hint button moves too, and no edit puts a control over it, the tally or the
// tutorial's instruction, for either hand.
TEST(ControlsLayoutEditor, InTheStoryHouseEditedControlsKeepClearOfTheTallyAndTheInstruction) {
    const std::vector<std::string> controls = {"Joystick", "Sprint", "Jump", "PauseButton", "HintButton"};
    const Shape& shape = kShapes[1];  // 19.5:9
    engine::Input::Current().Reset();
    player_test::PlayScene play("StoryScene");
    ASSERT_TRUE(play.loaded);
    engine::Input::Current().SetScreenSize(shape.screen);
    play.Step(3);
    const Rect hintBefore = RectOf(play, "HintButton");
    OpenEditor(play);
    if (HasFatalFailure()) return;
    const Rect tally = play.Find<engine::UiRect>("/Player/PlayCanvas/TallyBar")->ScreenRect();
    const Rect step = play.Find<engine::UiRect>("/Player/PlayCanvas/HelpCanvas/PotStep")->ScreenRect();
    // The hint down to the instruction's height, then along it towards the middle; the pause button along
    // the top towards the tally.
    Drag(play, "HintButton", {0.0f, step.Center().y - CentreOf(play, std::string(kCanvas) + "HintButton").y});
    Drag(play, "HintButton", {shape.screen.x * 0.4f, 0.0f});
    Drag(play, "PauseButton",
         {tally.Center().x - CentreOf(play, std::string(kCanvas) + "PauseButton").x, 0.0f});
    Drag(play, "Jump", tally.Center() - CentreOf(play, std::string(kCanvas) + "Jump"));
    CloseEditor(play);
    if (HasFatalFailure()) return;
    play.Step(2);
    EXPECT_GT(glm::distance(RectOf(play, "HintButton").Center(), hintBefore.Center()), 20.0f)
        << "the hint moved";
    for (const bool leftHanded : {false, true}) {
        engine::Prefs::SetInt("left_handed", leftHanded ? 1 : 0);
        play.Step(2);
        std::vector<Rect> placed;
        for (const std::string& name : controls) {
            const std::string where = std::string(leftHanded ? "left-handed " : "") + name;
            const Rect rect = RectOf(play, name);
            EXPECT_GE(rect.min.x, 0.0f) << where;
            EXPECT_GE(rect.min.y, 0.0f) << where;
            EXPECT_LE(rect.Max().x, shape.screen.x) << where;
            EXPECT_LE(rect.Max().y, shape.screen.y) << where;
            EXPECT_FALSE(Overlap(rect, tally)) << where << " over the tally";
            EXPECT_FALSE(Overlap(rect, step)) << where << " over the instruction";
            for (const Rect& other : placed)
                EXPECT_FALSE(Overlap(rect, other)) << where << " over another control";
            placed.push_back(rect);
        }
    }
    engine::Input::Current().Reset();
    engine::Input::Current().SetScreenSize({1280.0f, 720.0f});
}
