// SPDX-License-Identifier: MIT
// Captions of the key sounds in the shipped play scene: a card at the edge of the screen on the side the
// sound came from, its arrow pointing there, only once the player has switched captions on.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/scene/Assets.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiArrow.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiText.h"
#include "game/shell/SoundCaptions.h"
#include "tests/player/PlayScene.h"

using engine::Vec2;
using engine::Vec3;

namespace {
constexpr const char* kCaptions = "/Player/PlayCanvas/Captions";

// The sandbox with captions set as `on`, a few frames in so that the listener rides the cat's head.
struct CaptionedPlay {
    player_test::PlayScene play;
    explicit CaptionedPlay(bool on) {
        if (on) engine::Prefs::SetInt("captions", 1);
        play.Step(3);
    }
    // Plays `clip` from a spot `ahead` units in front of the cat and `right` units to its right.
    void Sound(const std::string& clip, float ahead, float right) {
        // The sides as the player sees them: the view camera's own axes.
        const engine::Transform& view = engine::Camera::Main()->GetTransform();
        const Vec3 forward = glm::normalize(Vec3{view.Forward().x, 0.0f, view.Forward().z});
        const Vec3 side = glm::normalize(Vec3{view.Right().x, 0.0f, view.Right().z});
        const engine::Audio::ListenerPose ear = engine::Audio::Listener();
        std::string error;
        const auto sound = engine::Assets::Get<engine::SoundClip>(clip, error);
        ASSERT_TRUE(sound) << error;
        // As the game's objects play their sounds: a one-shot source at the spot.
        engine::Audio::PlayClipAtPoint(play.GetScene(), sound, ear.position + forward * ahead + side * right);
        play.Step(1);
    }
    engine::Node* Card(int index) {
        return play.Find(std::string(kCaptions) + "/Caption" + std::to_string(index));
    }
    int CardsUp() {
        int up = 0;
        for (int i = 0; i < 3; ++i) up += Card(i) && Card(i)->IsActiveInHierarchy() ? 1 : 0;
        return up;
    }
};
}  // namespace

TEST(SoundCaptions, ACardStandsAtTheEdgeTheSoundCameFromWithItsArrowPointingThere) {
    struct Case {
        const char* where;
        float ahead, right;
        Vec2 screenAt;  // where the card's centre is, as a fraction of the screen (0..1, y up)
        Vec2 arrow;     // the way its arrow points
    };
    const std::vector<Case> cases = {
        {"behind", -3.0f, 0.0f, {0.5f, 0.1f}, {0.0f, -1.0f}},
        {"right", 0.0f, 3.0f, {0.88f, 0.5f}, {1.0f, 0.0f}},
        {"left", 0.0f, -3.0f, {0.12f, 0.5f}, {-1.0f, 0.0f}},
        {"ahead", 3.0f, 0.0f, {0.5f, 0.9f}, {0.0f, 1.0f}},
        {"behind right", -3.0f, 3.0f, {0.75f, 0.1f}, {0.71f, -0.71f}},
    };
    for (const Case& c : cases) {
        CaptionedPlay game(true);
        game.Sound("sounds/flower_pot_break", c.ahead, c.right);
        ASSERT_NE(engine::Camera::Main(), nullptr);
        ASSERT_EQ(game.CardsUp(), 1) << c.where;
        engine::Node* card = game.Card(0);
        EXPECT_EQ(card->FindChild("Label")->GetComponent<engine::UiText>()->text, "Crash!");
        const engine::Rect rect = card->GetComponent<engine::UiRect>()->ScreenRect();
        const Vec2 screen = engine::Canvas::ScreenSize();
        const Vec2 at = rect.Center() / screen;
        // On the right side of the screen, near its edge, and wholly on it.
        EXPECT_NEAR(at.x, c.screenAt.x, 0.13f) << c.where;
        EXPECT_NEAR(at.y, c.screenAt.y, 0.08f) << c.where;
        EXPECT_GE(rect.min.x, 0.0f) << c.where;
        EXPECT_GE(rect.min.y, 0.0f) << c.where;
        EXPECT_LE(rect.Max().x, screen.x) << c.where;
        EXPECT_LE(rect.Max().y, screen.y) << c.where;
        const Vec2 arrow = card->FindChild("Arrow")->GetComponent<engine::UiArrow>()->Direction();
        EXPECT_NEAR(arrow.x, c.arrow.x, 0.05f) << c.where;
        EXPECT_NEAR(arrow.y, c.arrow.y, 0.05f) << c.where;
    }
}

TEST(SoundCaptions, OnlyTheKeySoundsAndOnlyWithCaptionsOn) {
    struct Case {
        const char* what;
        bool on;
        const char* clip;
        float ahead;
        const char* caption;  // "" for none
    };
    for (const Case& c : std::vector<Case>{
             {"off by default", false, "sounds/flower_pot_break", -3.0f, ""},
             {"the granny wonders", true, "sounds/granny_hmm", 4.0f, "Granny: \"Hmm?\""},
             {"the rival hisses", true, "sounds/cat_hiss", 2.0f, "Hiss!"},
             {"the chandelier falls", true, "sounds/chandelier_crash", 2.0f, "Crash!"},
             {"steps behind the cat", true, "sounds/footstep_2", -4.0f, "Footsteps"},
             {"steps the cat sees coming", true, "sounds/footstep_2", 4.0f, ""},
             {"a mere click", true, "sounds/ui_click", -2.0f, ""},
         }) {
        CaptionedPlay game(c.on);
        game.Sound(c.clip, c.ahead, 0.0f);
        if (std::string(c.caption).empty()) {
            EXPECT_EQ(game.CardsUp(), 0) << c.what;
            continue;
        }
        ASSERT_EQ(game.CardsUp(), 1) << c.what;
        EXPECT_EQ(game.Card(0)->FindChild("Label")->GetComponent<engine::UiText>()->text, c.caption)
            << c.what;
    }
}

TEST(SoundCaptions, TheSameSoundAgainKeepsOneCardUpAndEachGoesAfterItsTime) {
    CaptionedPlay game(true);
    game.Sound("sounds/footstep_1", -3.0f, 0.0f);
    game.play.StepSeconds(1.5f);
    game.Sound("sounds/footstep_3", -3.0f, 1.0f);  // the next step: the same card, still up
    game.Sound("sounds/cat_hiss", 0.0f, 3.0f);
    EXPECT_EQ(game.CardsUp(), 2);
    game.play.StepSeconds(2.0f);  // 2 s after the last step: both still up
    EXPECT_EQ(game.CardsUp(), 2);
    game.play.StepSeconds(0.6f);
    EXPECT_EQ(game.CardsUp(), 0);
}
