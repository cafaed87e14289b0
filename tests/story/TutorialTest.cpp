// SPDX-License-Identifier: MIT
// The first-visit guide of the story house, in the shipped house: a fresh device is led to the flower pot and
// then into a box, the granny and the rival wait until it is over, and a device that finished it (even one
// killed right after) never sees it again. The mark over the target keeps to its screen bounds.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <string>

#include "engine/render/Camera.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiPlacement.h"
#include "game/player/Box.h"
#include "game/player/TovrinInputs.h"
#include "tests/support/Snapshot.h"
#include "tests/support/StoryHouse.h"

namespace story_test {
namespace {

using engine::Vec2;

constexpr const char* kPotStep = "/Player/PlayCanvas/HelpCanvas/PotStep";
constexpr const char* kBoxStep = "/Player/PlayCanvas/HelpCanvas/BoxStep";
constexpr const char* kMark = "/Player/PlayCanvas/HelpCanvas/TutorialMark";
constexpr const char* kFence = "/Story/Tutorial/KitchenDoorFence";

bool Shown(StoryHouse& house, const char* path) {
    return house.Find(path)->IsActiveInHierarchy();
}

// What a player sees of the guide, and whether the house around it is held back.
struct Seen {
    bool potStep, boxStep, mark, fence;
    bool operator==(const Seen&) const = default;
};
Seen SeenIn(StoryHouse& house) {
    return {Shown(house, kPotStep), Shown(house, kBoxStep), Shown(house, kMark), Shown(house, kFence)};
}
std::ostream& operator<<(std::ostream& out, const Seen& s) {
    return out << "pot step " << s.potStep << ", box step " << s.boxStep << ", mark " << s.mark << ", fence "
               << s.fence;
}

void HideIn(StoryHouse& house, const char* box) {
    house.Find(box)->GetComponent<game::Box>()->HideInBox(true);
}

// The key as the store file on the disk holds it, whatever the store keeps in memory.
bool KeyOnDisk(const std::filesystem::path& dir) {
    return testing_support::ReadText(dir / "prefs.json").find("\"TutorialComplete\"") != std::string::npos;
}

// A fresh device: the pot step with its mark, the granny standing and the rival idling, then the box step
// once the cat has knocked the pot down; hiding in either box ends it, writes the key through to the disk in
// that frame, takes everything of it away, and lets the granny go.
TEST(Tutorial, AFreshDeviceIsLedToThePotThenIntoAnyBoxAndTheHouseWaitsUntilThen) {
    for (const char* box : {"/House/Bedroom/Box2", "/House/Bedroom/Box1"}) {
        SCOPED_TRACE(box);
        StoryHouse house({.rival = true, .rivalAt = {3.0f, 0.0f, -3.0f}, .circuit = true, .tutorial = true});
        ASSERT_TRUE(house.loaded);
        game::Tutorial& tutorial = house.Tutorial();
        ASSERT_EQ(tutorial.box.Get(), house.Find("/House/Bedroom/Box2")->GetComponent<game::Box>());
        house.PlaceCat({3.5f, 0.05f, 1.0f});  // the living room, far from the rival
        house.Seconds(3.0f);
        EXPECT_TRUE(tutorial.tutorialActive);
        EXPECT_EQ(tutorial.tutorialStage, 0);
        EXPECT_EQ(SeenIn(house), (Seen{true, false, true, true}));
        EXPECT_EQ(house.Phase(), game::GrannyPhase::WaitingForTutorial);
        EXPECT_EQ(house.Rival().currentState, game::CatOpponent::CatState::Idling);
        EXPECT_LT(glm::length(house.RivalAgent().Velocity()), 0.01f);

        tutorial.flowerPot->ActWithObject();
        house.Step();
        EXPECT_EQ(tutorial.tutorialStage, 1);
        EXPECT_EQ(SeenIn(house), (Seen{false, true, true, true}));
        house.Seconds(2.0f);
        EXPECT_FALSE(engine::Prefs::HasKey(game::Tutorial::kCompleteKey));
        EXPECT_NE(house.Phase(), game::GrannyPhase::Routine) << "she stays put, angry or not";
        EXPECT_FALSE(tutorial.tutorialComplete);

        HideIn(house, box);
        house.Step();
        EXPECT_EQ(tutorial.tutorialStage, 2);
        EXPECT_TRUE(tutorial.tutorialComplete);
        EXPECT_TRUE(KeyOnDisk(house.data.Path())) << "flushed in the frame it was written";
        EXPECT_EQ(SeenIn(house), (Seen{false, false, false, false}));
        EXPECT_TRUE(tutorial.tutorialActive) << "never set back";
        // The pot's crash called her: off she goes to look, now that nothing holds her.
        const Vec3 grannyAt = house.GrannyNode().GetTransform().Position();
        EXPECT_TRUE(house.FramesUntil(
            [&] { return glm::distance(house.GrannyNode().GetTransform().Position(), grannyAt) > 0.5f; },
            4.0f))
            << "the granny moves";
    }
}

// The granny and the rival wait for the guide however long it takes, and a tutorial left half done (the
// scene loaded again before the box) starts again from the pot.
TEST(Tutorial, LeftUnfinishedItStartsAgainFromThePotAndTheGrannyKeepsWaiting) {
    StoryHouse house({.rival = true, .rivalAt = {3.0f, 0.0f, -3.0f}, .circuit = true, .tutorial = true});
    ASSERT_TRUE(house.loaded);
    const Vec3 grannyAt = house.GrannyNode().GetTransform().Position();
    const Vec3 rivalAt = house.RivalNode().GetTransform().Position();
    house.Tutorial().flowerPot->ActWithObject();
    house.Seconds(20.0f);
    EXPECT_EQ(house.Tutorial().tutorialStage, 1);
    EXPECT_LT(glm::distance(house.GrannyNode().GetTransform().Position(), grannyAt), 0.05f);
    EXPECT_LT(glm::distance(house.RivalNode().GetTransform().Position(), rivalAt), 0.05f);

    ASSERT_TRUE(house.engine->Scenes().LoadNow("StoryScene"));
    house.Step(2);
    EXPECT_EQ(house.Tutorial().tutorialStage, 0);
    EXPECT_EQ(SeenIn(house), (Seen{true, false, true, true}));
    EXPECT_EQ(house.Phase(), game::GrannyPhase::WaitingForTutorial);
}

// A device that finished the guide sees nothing of it on its next visit, and the granny walks her routine
// from the start; also when the game was killed right after the frame that wrote the key (a child process
// plays the tutorial and is killed there, with no shutdown of the store).
TEST(Tutorial, ADeviceThatFinishedItNeverSeesItAgainEvenKilledRightAfter) {
    for (const bool killed : {false, true}) {
        SCOPED_TRACE(killed ? "killed" : "closed");
        testing_support::TempDir device;
        if (killed) {
            const pid_t child = fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                StoryHouse house({.tutorial = true, .dataDir = device.Path()});
                house.Tutorial().flowerPot->ActWithObject();
                house.Step();
                HideIn(house, "/House/Bedroom/Box1");
                house.Step();
                if (!house.Tutorial().tutorialComplete) _exit(3);
                kill(getpid(), SIGKILL);
            }
            int status = 0;
            ASSERT_EQ(waitpid(child, &status, 0), child);
            ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
        } else {
            StoryHouse house({.tutorial = true, .dataDir = device.Path()});
            house.Tutorial().flowerPot->ActWithObject();
            house.Step();
            HideIn(house, "/House/Bedroom/Box1");
            house.Step(3);
        }

        StoryHouse again({.tutorial = true, .dataDir = device.Path()});
        ASSERT_TRUE(again.loaded);
        const Vec3 start = again.GrannyNode().GetTransform().Position();
        again.Step();
        EXPECT_TRUE(again.Tutorial().tutorialComplete);
        EXPECT_FALSE(again.Tutorial().tutorialActive);
        EXPECT_EQ(SeenIn(again), (Seen{false, false, false, false}));
        EXPECT_TRUE(again.InState("Walk") || again.FramesUntil([&] { return again.InState("Walk"); }, 0.5f));
        again.Seconds(2.0f);
        EXPECT_EQ(again.Phase(), game::GrannyPhase::Routine);
        EXPECT_GT(glm::distance(again.GrannyNode().GetTransform().Position(), start), 0.5f) << "she walks";
        EXPECT_EQ(SeenIn(again), (Seen{false, false, false, false}));
    }
}

// While the tutorial runs a fence across the kitchen door keeps the cat between the pot and the boxes; a
// device that finished it walks straight through.
TEST(Tutorial, KeepsAFirstTimeCatOutOfTheKitchenUntilItIsDone) {
    for (const bool taught : {false, true}) {
        SCOPED_TRACE(taught ? "taught" : "fresh");
        StoryHouse house({.tutorial = !taught});
        ASSERT_TRUE(house.loaded);
        house.PlaceCat({0.9f, 0.05f, 1.95f});
        house.Cat().GetTransform().SetRotation(
            engine::EulerDegrees(0.0f, -90.0f, 0.0f));  // facing the kitchen
        house.Step();
        auto* input = house.Cat().GetComponent<game::TovrinInputs>();
        input->move = {0.0f, 1.0f};
        house.Seconds(1.5f);
        input->move = {0.0f, 0.0f};
        const float x = house.Cat().GetTransform().Position().x;
        if (taught) {
            EXPECT_LT(x, -0.5f) << "into the kitchen";
        } else {
            EXPECT_GT(x, 0.0f) << "stopped at the door";
        }
    }
}

// The box step's card stays readable: the hide button, floating over the box the cat comes at, keeps clear of
// it, on a wide phone and a 16:9 one.
TEST(Tutorial, TheHideButtonKeepsClearOfTheBoxStepsCard) {
    struct Pose {
        Vec3 at;
        float yaw;
    };
    const Pose poses[] = {{{-1.19f, 0.05f, -1.80f}, 30.0f},
                          {{-1.0f, 0.05f, -1.5f}, 20.0f},
                          {{-0.3f, 0.05f, -1.7f}, -10.0f},
                          {{-1.4f, 0.05f, -1.2f}, 60.0f}};
    for (const Vec2 screen : {Vec2{2340.0f, 1080.0f}, Vec2{1280.0f, 720.0f}}) {
        StoryHouse house({.tutorial = true, .screen = screen});
        ASSERT_TRUE(house.loaded);
        house.Tutorial().flowerPot->ActWithObject();
        house.Step();
        const engine::Rect card = house.Find<engine::UiRect>(kBoxStep)->ScreenRect();
        int shown = 0;
        for (const Pose& pose : poses) {
            house.PlaceCat(pose.at);
            house.Cat().GetTransform().SetRotation(engine::EulerDegrees(0.0f, pose.yaw, 0.0f));
            house.Seconds(0.6f);  // the button looks for a box a few times a second
            if (!house.Find<engine::UiImage>("/Player/PlayCanvas/HideButton")->IsEnabled()) continue;
            ++shown;
            EXPECT_FALSE(engine::Overlaps(
                house.Find<engine::UiRect>("/Player/PlayCanvas/HideButton")->ScreenRect(), card))
                << screen.x << "x" << screen.y << " from " << pose.at.x << ", " << pose.at.z;
        }
        EXPECT_GE(shown, 2) << "the button was offered";
    }
}

// The mark over a point, at the screen's pixels: inside 2 %..69.3 % of the width and 5 %..67 % of the
// height, and at the right bound with its clamped height when the point is beside or behind the camera.
TEST(TutorialMark, KeepsToItsBoundsAndGoesRightForATargetBehind) {
    struct Case {
        const char* what;
        Vec2 pixel;   // where the point is on the screen, fractions of it (for the ones in front)
        float ahead;  // its distance in front of the camera; negative: behind
        Vec2 mark;    // where the mark goes, fractions of the screen
    };
    const Case cases[] = {
        {"in the middle", {0.5f, 0.5f}, 3.0f, {0.5f, 0.5f}},
        {"at the far left", {-0.4f, 0.5f}, 3.0f, {0.02f, 0.5f}},
        {"far left and low", {-0.4f, -0.3f}, 3.0f, {0.02f, 0.05f}},
        {"at the right", {0.9f, 0.4f}, 3.0f, {0.693f, 0.4f}},
        {"high up", {0.3f, 0.95f}, 3.0f, {0.3f, 0.67f}},
        {"straight behind", {0.5f, 0.5f}, -2.0f, {0.693f, 0.5f}},
        {"behind and low", {0.5f, 0.2f}, -2.0f, {0.693f, 0.2f}},
        {"beside, at the eye's level", {0.5f, 0.5f}, 0.0f, {0.693f, 0.5f}},
    };
    for (const Vec2 screen : {Vec2{2340.0f, 1080.0f}, Vec2{1280.0f, 720.0f}}) {
        StoryHouse house({.tutorial = true, .screen = screen});
        ASSERT_TRUE(house.loaded);
        house.Step(2);
        engine::Camera& camera = *engine::Camera::Main();
        const engine::Transform& view = camera.GetTransform();
        engine::UiRect& mark = *house.Tutorial().hintMark;
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + " at " + std::to_string(int(screen.x)) + "x" +
                         std::to_string(int(screen.y)));
            // A point in front comes from its pixel; one behind is that pixel's point mirrored through the
            // camera, which projects back onto the same pixel; one beside is just behind the camera's side.
            const float depth = std::max(std::abs(c.ahead), 1.0f);
            Vec3 point = camera.ScreenToWorldPoint({c.pixel.x * screen.x, c.pixel.y * screen.y, depth});
            if (c.ahead < 0.0f) point = view.Position() - (point - view.Position());
            if (c.ahead == 0.0f) point = view.Position() + view.Right() * 2.0f - view.Forward() * 0.01f;
            house.Tutorial().PlaceTheMark(point);
            const Vec2 at = mark.ScreenSpace().offset;  // where its pivot, the point it marks, is
            EXPECT_NEAR(at.x, c.mark.x * screen.x, 1.0f);
            EXPECT_NEAR(at.y, c.mark.y * screen.y, 1.0f);
        }
        // The house's own pot, straight behind a camera turned away from it, by the tutorial's own step.
        SCOPED_TRACE("the pot behind");
        const Vec3 pot = house.Tutorial().flowerPot->GetTransform().Position();
        engine::Transform& eye = camera.GetTransform();
        eye.SetPosition(pot + Vec3{-1.5f, 0.0f, -1.5f});
        eye.SetRotation(engine::LookRotation(glm::normalize(Vec3{-1.0f, 0.0f, -1.0f}), engine::kUp));
        house.Tutorial().PlaceTheMark(pot);
        EXPECT_NEAR(mark.ScreenSpace().offset.x, 0.693f * screen.x, 1.0f);
        EXPECT_NEAR(mark.ScreenSpace().offset.y, 0.5f * screen.y, 1.0f);
    }
}

}  // namespace
}  // namespace story_test
