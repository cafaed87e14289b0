// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Prefs.h"
#include "engine/physics/CharacterMover.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraBrain.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/VirtualCamera.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "game/player/BoxEyes.h"
#include "game/player/CameraManager.h"
#include "game/player/CatPlayer.h"
#include "game/player/CatSight.h"
#include "game/player/HideInBoxButton.h"
#include "game/player/SleepEyes.h"
#include "game/player/TovrinInputs.h"
#include "game/services/ReviewSheet.h"
#include "tests/player/PlayScene.h"

using engine::Vec3;
using game::Box;
using game::CameraManager;
using game::HideInBoxButton;
using player_test::PlayScene;

namespace {
constexpr const char* kCat = "/Player/PlayerCat";

// How far apart two screen rectangles stand (negative when they overlap).
float Separation(const engine::Rect& a, const engine::Rect& b) {
    return std::max({b.min.x - a.Max().x, a.min.x - b.Max().x, b.min.y - a.Max().y, a.min.y - b.Max().y});
}

constexpr const char* kBox1 = "/House/Bedroom/Box1";
constexpr const char* kBox2 = "/House/Bedroom/Box2";
constexpr const char* kCanvas = "/Player/PlayCanvas";
using PriorityList = std::vector<int>;

// The sandbox with the cat put down where a test wants it, and the pieces of the hiding feature at hand.
struct Hiding : ::testing::Test {
    PlayScene scene;
    HideInBoxButton* button = nullptr;

    void SetUp() override {
        ASSERT_TRUE(scene.loaded) << (scene.errors.empty() ? "" : scene.errors.front());
        scene.Step(2);
        button = scene.Find<HideInBoxButton>(std::string(kCanvas) + "/HideButton");
        ASSERT_NE(button, nullptr);
    }

    engine::Transform& Cat() { return scene.Find(kCat)->GetTransform(); }
    Box& BoxAt(const char* path) { return *scene.Find<Box>(path); }
    engine::UiImage& Image(const std::string& child) {
        return *scene.Find<engine::UiImage>(std::string(kCanvas) + "/" + child);
    }
    engine::Node& GetOutButton() { return *scene.Find(std::string(kCanvas) + "/GetOutOfBoxButton"); }
    engine::CameraBrain& Brain() { return *scene.Find<engine::CameraBrain>("/Player/MainCamera"); }
    Vec3 Eyes() { return engine::Camera::Main()->GetTransform().Position(); }
    std::vector<int> Priorities() {
        std::vector<int> out;
        for (const auto& camera : CameraManager::Instance->cameras) {
            out.push_back(camera->GetComponent<engine::VirtualCamera>()->priority);
        }
        return out;
    }
    // Puts the cat on the floor at (x, z) facing `yaw` degrees and lets a search run.
    void PutCat(float x, float z, float yaw) {
        Cat().SetPosition({x, 0.05f, z});
        Cat().SetEulerAngles({0.0f, yaw, 0.0f});
        scene.StepSeconds(0.4f);
    }
    engine::CharacterMover& Mover() { return *scene.Find<engine::CharacterMover>(kCat); }
    // In front of the second box, facing it, about 1.2 away.
    void BeforeBox2() { PutCat(-1.47f, -1.47f, 45.0f); }
    engine::Rect OnScreen(const std::string& child) {
        return scene.Find<engine::UiRect>(std::string(kCanvas) + "/" + child)->ScreenRect();
    }
    // The hide button pressed by a finger where it is shown.
    void TapHide() { scene.Tap(OnScreen("HideButton").Center()); }
    void PressGetOut() { GetOutButton().GetComponent<engine::UiButton>()->Click(); }
    // The cat's position in the frame of `box`.
    Vec3 InBoxFrame(const char* box) {
        return scene.Find(box)->GetTransform().InverseTransformPoint(Cat().Position());
    }
    void StoreReview() { engine::Prefs::SetInt("reviewRequested", 1); }
};

}  // namespace

TEST_F(Hiding, TheHideButtonIsOfferedWithinASearchOfComingNearABoxAndWithdrawnWithinOneOfLeaving) {
    PutCat(1.2f, -2.6f, 0.0f);  // the living room: no box near
    EXPECT_FALSE(Image("HideButton").IsEnabled());
    EXPECT_EQ(button->foundedBox.Get(), nullptr);

    Cat().SetPosition({-1.47f, 0.05f, -1.47f});
    Cat().SetEulerAngles({0.0f, 45.0f, 0.0f});
    scene.Step(1);
    ASSERT_LE(glm::distance(Eyes(), BoxAt(kBox2).GetTransform().Position()), HideInBoxButton::kReach);
    scene.StepSeconds(0.31f);  // a search has run, whenever the last one was
    EXPECT_TRUE(Image("HideButton").IsEnabled());
    EXPECT_EQ(button->foundedBox.Get(), &BoxAt(kBox2));
    // The button stands beside the box as the view sees it, a gap away, not over it.
    engine::Rect box{};
    ASSERT_TRUE(game::CatSight(*engine::Camera::Main()).ScreenBounds(BoxAt(kBox2).GetNode(), box));
    const float gap = Separation(OnScreen("HideButton"), box);
    EXPECT_GT(gap, 0.0f);
    EXPECT_LT(gap, game::CatSight::kButtonGap * 0.67f + 2.0f);  // the canvas is drawn at 2/3 at 1280x720

    Cat().SetPosition({1.2f, 0.05f, -2.6f});
    scene.StepSeconds(0.31f);
    EXPECT_FALSE(Image("HideButton").IsEnabled());
    EXPECT_EQ(button->foundedBox.Get(), &BoxAt(kBox2));  // kept when no box is near
}

TEST_F(Hiding, HidingPutsTheCatInTheBoxAndGlidesTheViewInOverHalfASecond) {
    BeforeBox2();
    ASSERT_TRUE(Image("HideButton").IsEnabled());
    const float height = Cat().Position().y;
    TapHide();

    const Vec3 box = BoxAt(kBox2).GetTransform().Position();
    EXPECT_FLOAT_EQ(Cat().Position().x, box.x);
    EXPECT_FLOAT_EQ(Cat().Position().z, box.z);
    EXPECT_NEAR(Cat().Position().y, height, 1e-4f);
    EXPECT_TRUE(game::CatPlayer::Instance->InBox());
    EXPECT_FALSE(scene.Find<engine::MeshRenderer>(kBox2)->IsEnabled());
    EXPECT_TRUE(Image("BoxEyes").IsEnabled());
    EXPECT_TRUE(GetOutButton().IsActiveSelf());
    EXPECT_FLOAT_EQ(Brain().defaultBlend, 0.5f);
    EXPECT_EQ(Priorities(), (PriorityList{0, 0, 10}));  // the second box's camera, its boxNumber 2

    const Vec3 inside = scene.Find(std::string(kBox2) + "/BoxCamera")->GetTransform().Position();
    scene.StepSeconds(0.25f);
    EXPECT_TRUE(Brain().IsBlending());
    EXPECT_GT(glm::distance(Eyes(), inside), 0.05f);
    scene.StepSeconds(0.27f);
    EXPECT_FALSE(Brain().IsBlending());
    EXPECT_LT(glm::distance(Eyes(), inside), 1e-4f);

    // Hidden, the cat does not walk off and the hide button is not offered.
    scene.Find<game::TovrinInputs>(kCat)->MoveInput({0.0f, 1.0f});
    scene.StepSeconds(1.0f);
    EXPECT_FLOAT_EQ(Cat().Position().x, box.x);
    EXPECT_FLOAT_EQ(Cat().Position().z, box.z);
    EXPECT_FALSE(Image("HideButton").IsEnabled());
}

TEST_F(Hiding, GettingOutCutsBackToTheCatsEyesAndLeavesItBesideTheBoxOfferedItAgain) {
    StoreReview();
    BeforeBox2();
    TapHide();
    scene.StepSeconds(1.0f);
    PressGetOut();

    EXPECT_FALSE(game::CatPlayer::Instance->InBox());
    EXPECT_TRUE(scene.Find<engine::MeshRenderer>(kBox2)->IsEnabled());
    EXPECT_FALSE(Image("BoxEyes").IsEnabled());
    EXPECT_FALSE(GetOutButton().IsActiveSelf());
    EXPECT_FLOAT_EQ(Brain().defaultBlend, 0.0f);
    EXPECT_EQ(Priorities(), (PriorityList{0, 0, 10}));  // the switch back is a delayed call
    scene.Step(1);
    EXPECT_EQ(Priorities(), (PriorityList{0, 10, 0}));
    EXPECT_FALSE(Brain().IsBlending());  // a cut: the view is on the cat's eyes in that same frame
    const Vec3 follow = scene.Find("/Player/Cameras/PlayerFollowCamera")->GetTransform().Position();
    EXPECT_LT(glm::distance(Eyes(), follow), 1e-4f);

    // The cat stands out of the box's opening, clear of its walls, and the next search offers the box again.
    const Vec3 local = InBoxFrame(kBox2);
    EXPECT_NEAR(local.x, 0.0f, 1e-3f);
    EXPECT_GT(local.z, 0.26f + 0.2f);
    EXPECT_LT(local.z, 0.26f + 0.2f + 0.1f);
    EXPECT_TRUE(Mover().FitsAt(Cat().Position()));
    scene.StepSeconds(0.31f);
    EXPECT_TRUE(Image("HideButton").IsEnabled());
    EXPECT_EQ(button->foundedBox.Get(), &BoxAt(kBox2));
}

TEST_F(Hiding, LeavingTheBoxTheCatTakesTheLevelHeadingOfTheSecondListedCamera) {
    StoreReview();
    BeforeBox2();
    TapHide();
    scene.StepSeconds(0.6f);
    // The camera at index 1 looks down and to the side, and rolls; the cat takes only its heading.
    engine::Transform& heading = CameraManager::Instance->GetCameraTransform(1);
    heading.SetEulerAngles({35.0f, 120.0f, 15.0f});
    const Vec3 forward = heading.Forward();
    PressGetOut();
    const Vec3 expected = glm::normalize(Vec3{forward.x, 0.0f, forward.z});
    EXPECT_NEAR(glm::dot(Cat().Forward(), expected), 1.0f, 1e-5f);
    EXPECT_NEAR(Cat().Up().y, 1.0f, 1e-5f);  // no pitch, no roll
}

TEST_F(Hiding, WithTwoBoxesInReachAndInSightTheFirstListedIsTaken) {
    // The second box moved beside the first, both in front of the cat.
    scene.Find(kBox2)->GetTransform().SetPosition({-3.5f, 0.0f, -0.9f});
    PutCat(-3.9f, -1.9f, 0.0f);
    ASSERT_LE(glm::distance(Eyes(), BoxAt(kBox1).GetTransform().Position()), HideInBoxButton::kReach);
    ASSERT_LT(glm::distance(Eyes(), BoxAt(kBox2).GetTransform().Position()),
              glm::distance(Eyes(), BoxAt(kBox1).GetTransform().Position()));
    EXPECT_EQ(button->foundedBox.Get(), &BoxAt(kBox1));
    button->HideInBox();
    EXPECT_FALSE(scene.Find<engine::MeshRenderer>(kBox1)->IsEnabled());
    EXPECT_TRUE(scene.Find<engine::MeshRenderer>(kBox2)->IsEnabled());
    EXPECT_EQ(Priorities(), (PriorityList{10, 0, 0}));  // the first box's camera, its boxNumber 0
    const Vec3 local = InBoxFrame(kBox1);
    EXPECT_NEAR(local.x, 0.0f, 1e-4f);
    EXPECT_NEAR(local.z, 0.0f, 1e-4f);
}

// At the fridge the bedroom's first box is a step away, behind the kitchen's wall.
TEST_F(Hiding, NoBoxIsOfferedThroughAWall) {
    for (const float yaw : {180.0f, 0.0f, 90.0f, 270.0f}) {
        PutCat(-3.9f, 0.5f, yaw);
        ASSERT_LE(glm::distance(Eyes(), BoxAt(kBox1).GetTransform().Position()), HideInBoxButton::kReach);
        EXPECT_FALSE(Image("HideButton").IsEnabled()) << "facing " << yaw;
        EXPECT_EQ(button->foundedBox.Get(), nullptr) << "facing " << yaw;
    }
    button->HideInBox();  // a press with nothing offered does nothing
    EXPECT_FALSE(game::CatPlayer::Instance->InBox());

    // A box in the kitchen, listed after the walled-off one, is offered instead.
    scene.Find(kBox2)->GetTransform().SetPosition({-3.3f, 0.0f, 0.4f});
    PutCat(-3.9f, 1.3f, 180.0f);
    ASSERT_LE(glm::distance(Eyes(), BoxAt(kBox1).GetTransform().Position()), HideInBoxButton::kReach);
    EXPECT_TRUE(Image("HideButton").IsEnabled());
    EXPECT_EQ(button->foundedBox.Get(), &BoxAt(kBox2));
}

// Out of the box the cat walks off at once, whichever way the stick says (but back into the box).
TEST_F(Hiding, TheCatWalksOutOfABoxAtOnce) {
    StoreReview();
    const engine::Vec2 sticks[] = {{0.0f, -1.0f}, {-1.0f, 0.0f}, {1.0f, 0.0f}, {-0.7f, -0.7f}, {0.7f, -0.7f}};
    for (const engine::Vec2 stick : sticks) {
        BeforeBox2();
        TapHide();
        scene.StepSeconds(0.6f);
        PressGetOut();
        scene.Step(1);
        const Vec3 start = Cat().Position();
        scene.Find<game::TovrinInputs>(kCat)->MoveInput(stick);
        scene.StepSeconds(0.5f);
        scene.Find<game::TovrinInputs>(kCat)->MoveInput({0.0f, 0.0f});
        const Vec3 moved = Cat().Position() - start;
        EXPECT_GT(glm::length(Vec3{moved.x, 0.0f, moved.z}), 1.0f) << stick.x << ", " << stick.y;
        EXPECT_LT(std::abs(moved.y), 0.05f) << stick.x << ", " << stick.y << ": it walked, not jumped";
        scene.StepSeconds(0.3f);
    }
}

// In a box the cat neither walks, jumps nor sprints: those controls leave the screen, and a finger held on
// one lets go.
TEST_F(Hiding, TheControlsThatDoNothingInABoxLeaveTheScreenWhileTheCatHides) {
    StoreReview();
    const char* roaming[] = {"Joystick", "Sprint", "Jump"};
    BeforeBox2();
    scene.Find<game::TovrinInputs>(kCat)->SprintInput(false);
    testing_support::QueueTouch(engine::TouchPhase::Began, 3, OnScreen("Sprint").Center());
    scene.Step(1);
    ASSERT_TRUE(scene.Find<game::TovrinInputs>(kCat)->sprint);
    TapHide();
    for (const char* name : roaming)
        EXPECT_FALSE(scene.Find(std::string(kCanvas) + "/" + name)->IsActiveSelf()) << name;
    EXPECT_FALSE(scene.Find<game::TovrinInputs>(kCat)->sprint) << "the held sprint let go";
    testing_support::QueueTouch(engine::TouchPhase::Ended, 3,
                                OnScreen("GetOutOfBoxButton").Center() + engine::Vec2{400.0f, 0.0f});
    scene.StepSeconds(0.6f);
    PressGetOut();
    for (const char* name : roaming)
        EXPECT_TRUE(scene.Find(std::string(kCanvas) + "/" + name)->IsActiveSelf()) << name;
}

TEST_F(Hiding, ThePlayScreensSleepEyesCloseInAThirdOfASecond) {
    scene.StepSeconds(0.5f);
    engine::UiImage& lids = Image("SleepEyes");
    EXPECT_EQ(lids.GetFloat("_Multiplier"), 0.0f);
    game::SleepEyes::Instance->Sleep();
    scene.StepSeconds(1.0f / 6.0f);
    EXPECT_NEAR(lids.GetFloat("_Multiplier"), 0.5f, 1e-3f);
    scene.StepSeconds(1.0f / 6.0f);
    EXPECT_NEAR(lids.GetFloat("_Multiplier"), 1.0f, 1e-3f);
    scene.StepSeconds(1.0f);
    EXPECT_EQ(lids.GetFloat("_Multiplier"), 1.0f);
}

TEST_F(Hiding, TheOverlaysLetTouchesThroughToTheControls) {
    // Both overlays cover the screen; a tap on the hide button still reaches it, also while the eyes close.
    game::SleepEyes::Instance->Sleep();
    BeforeBox2();
    TapHide();
    EXPECT_TRUE(game::CatPlayer::Instance->InBox());
    StoreReview();
    auto* rect = scene.Find<engine::UiRect>(std::string(kCanvas) + "/GetOutOfBoxButton");
    scene.Tap(rect->ScreenSpace().ToScreen(rect->LocalRect().Center()));
    EXPECT_FALSE(game::CatPlayer::Instance->InBox());
}

// The way out passes the review gate: a first press asks for a review and keeps the cat in.
TEST_F(Hiding, AFirstPressAsksForAReviewAndKeepsTheCatInUntilTheReviewIsRecorded) {
    BeforeBox2();
    TapHide();
    PressGetOut();
    EXPECT_EQ(scene.review->requests, 1);
    EXPECT_TRUE(game::CatPlayer::Instance->InBox());
    EXPECT_TRUE(GetOutButton().IsActiveSelf());
    PressGetOut();  // a second quick press asks again
    EXPECT_EQ(scene.review->requests, 2);
    EXPECT_TRUE(game::CatPlayer::Instance->InBox());

    // The review sheet comes up; the player closes it, which counts as done.
    scene.Step(3);
    auto* sheet = scene.Find<game::ReviewSheet>("/ReviewRequestManager");
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(sheet->shown);
    EXPECT_TRUE(game::CatPlayer::Instance->InBox());
    sheet->NotNow();
    scene.Step(2);
    ASSERT_TRUE(engine::Prefs::HasKey("reviewRequested"));
    EXPECT_FALSE(game::ReviewRequestManager::Instance->HasRequestFailed());

    PressGetOut();
    EXPECT_FALSE(game::CatPlayer::Instance->InBox());
    EXPECT_EQ(scene.review->requests, 2);  // no more asking
}

namespace {
// A review that fails at one of its two steps.
struct Failure {
    const char* step;
    game::ReviewError request;
    game::ReviewError launch;
};
struct FailingReview : Hiding, ::testing::WithParamInterface<Failure> {};
}  // namespace

TEST_P(FailingReview, LetsTheCatOutAtTheNextPressWithoutAskingAgain) {
    scene.review->failRequestWith = GetParam().request;
    scene.review->failLaunchWith = GetParam().launch;
    BeforeBox2();
    TapHide();
    PressGetOut();
    EXPECT_TRUE(game::CatPlayer::Instance->InBox());  // the request is under way
    PressGetOut();                                    // still under way: another request, still in
    EXPECT_TRUE(game::CatPlayer::Instance->InBox());
    EXPECT_EQ(scene.review->requests, 2);
    scene.Step(4);
    ASSERT_TRUE(game::ReviewRequestManager::Instance->HasRequestFailed());
    EXPECT_FALSE(engine::Prefs::HasKey("reviewRequested"));

    PressGetOut();
    EXPECT_FALSE(game::CatPlayer::Instance->InBox());
    EXPECT_FALSE(GetOutButton().IsActiveSelf());
    EXPECT_EQ(scene.review->requests, 2);  // out without asking again
    // Hiding again later, the way out stays open for the rest of the run.
    scene.StepSeconds(0.4f);
    button->HideInBox();
    PressGetOut();
    EXPECT_FALSE(game::CatPlayer::Instance->InBox());
    EXPECT_EQ(scene.review->requests, 2);
}

INSTANTIATE_TEST_SUITE_P(
    EitherStep, FailingReview,
    ::testing::Values(Failure{"Request", game::ReviewError::ServiceUnavailable, game::ReviewError::None},
                      Failure{"Launch", game::ReviewError::None, game::ReviewError::Internal}),
    [](const ::testing::TestParamInfo<Failure>& failure) { return std::string(failure.param.step); });

TEST_F(Hiding, WithoutAReviewManagerThePressLetsTheCatOut) {
    scene.Find("/ReviewRequestManager")->Destroy();
    scene.Step(1);
    ASSERT_EQ(game::ReviewRequestManager::Instance, nullptr);
    BeforeBox2();
    TapHide();
    PressGetOut();
    EXPECT_FALSE(game::CatPlayer::Instance->InBox());
    EXPECT_EQ(scene.review->requests, 0);
}
