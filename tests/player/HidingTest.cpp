// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "engine/render/MeshRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiImage.h"
#include "game/player/Box.h"
#include "game/player/BoxEyes.h"
#include "game/player/CatPlayer.h"
#include "game/player/SleepEyes.h"
#include "tests/support/SceneFixture.h"

using game::Box;
using game::BoxEyes;
using game::CatPlayer;
using game::SleepEyes;
using testing_support::SceneFixture;

namespace {
// The cat's state with its legs, a box with its model, and the two overlays on a canvas.
void BuildRoom(engine::Scene& s) {
    engine::Node& cat = s.CreateNode("Cat");
    // The legs are a child of the cat, so the tests reach them as /Cat/Legs and can see them
    // switched off while the cat hides.
    cat.AddComponent<CatPlayer>().catLegsMesh = &s.CreateNode("Legs", &cat);
    engine::Node& box = s.CreateNode("Box");
    box.AddComponent<engine::MeshRenderer>();
    box.AddComponent<Box>().boxNumber = 2;
    engine::Node& ui = s.CreateNode("UI");
    ui.AddComponent<engine::Canvas>();
    for (const char* name : {"BoxEyes", "SleepEyes"}) {
        engine::Node& overlay = s.CreateNode(name, &ui);
        auto& rect = overlay.AddComponent<engine::UiRect>();
        // Anchors at 0 and 1 on both axes stretch the overlay over its whole parent.
        rect.anchorMin = {0.0f, 0.0f};
        rect.anchorMax = {1.0f, 1.0f};
        overlay.AddComponent<engine::UiImage>().material = "Lids";
    }
    s.Find("/UI/BoxEyes")->AddComponent<BoxEyes>();
    s.Find("/UI/SleepEyes")->AddComponent<SleepEyes>();
}

struct HidingRoom : ::testing::Test {
    // gtest builds a new fixture for each test, so each one starts from a freshly built room.
    SceneFixture scene{BuildRoom};
    // The result is dereferenced unchecked: `name` must be a node directly under /UI that carries
    // a UiImage.
    engine::UiImage& Overlay(const char* name) { return *scene.Find<engine::UiImage>(std::string("/UI/") + name); }
};
}  // namespace

TEST_F(HidingRoom, HidingTakesTheBoxAwayShowsTheBoxEyesAndMarksTheCatAndGettingOutUndoesIt) {
    EXPECT_FALSE(Overlay("BoxEyes").IsEnabled());  // hidden from the start
    Box& box = *scene.Find<Box>("/Box");
    auto* mesh = scene.Find<engine::MeshRenderer>("/Box");
    // No frame is stepped between this call and the checks, so the whole change has to happen
    // inside HideInBox itself.
    box.HideInBox(true);
    EXPECT_FALSE(mesh->IsEnabled());
    EXPECT_TRUE(Overlay("BoxEyes").IsEnabled());
    EXPECT_TRUE(CatPlayer::Instance->InBox());
    EXPECT_FALSE(scene.Find("/Cat/Legs")->IsActiveSelf());
    box.HideInBox(false);
    EXPECT_TRUE(mesh->IsEnabled());
    EXPECT_FALSE(Overlay("BoxEyes").IsEnabled());
    EXPECT_FALSE(CatPlayer::Instance->InBox());
    EXPECT_TRUE(scene.Find("/Cat/Legs")->IsActiveSelf());
}

TEST_F(HidingRoom, TheSleepEyesCloseInAThirdOfASecondAndStayClosed) {
    // Longer than the third of a second a full close takes, so lids closing unasked would show
    // here.
    scene.StepSeconds(0.5f);
    EXPECT_EQ(Overlay("SleepEyes").GetFloat("_Multiplier"), 0.0f);  // not asleep: stays open
    SleepEyes::Instance->Sleep();
    // Ten frames of 1/60 s are half of the third of a second, hence 0.5; ten more reach 1.
    scene.Step(10);
    EXPECT_NEAR(Overlay("SleepEyes").GetFloat("_Multiplier"), 0.5f, 1e-4f);
    scene.Step(10);
    EXPECT_NEAR(Overlay("SleepEyes").GetFloat("_Multiplier"), 1.0f, 1e-4f);
    // At three units a second this would add 6, so the exact 1 below shows that the value is
    // capped.
    scene.StepSeconds(2.0f);
    EXPECT_EQ(Overlay("SleepEyes").GetFloat("_Multiplier"), 1.0f);
    EXPECT_EQ(SleepEyes::Instance->multiplier, 1.0f);
}

TEST_F(HidingRoom, TheSleepEyesOpenAgainWhenTheirNodeGoes) {
    SleepEyes::Instance->Sleep();
    // Lets the lids close fully first, so the 0 read later is a real reset.
    scene.StepSeconds(0.5f);
    engine::UiImage& image = Overlay("SleepEyes");
    SleepEyes::Instance->Destroy();
    // The checks come one frame after the Destroy call, not straight after it.
    scene.Step(1);
    EXPECT_EQ(image.GetFloat("_Multiplier"), 0.0f);
    EXPECT_EQ(SleepEyes::Instance, nullptr);
}
