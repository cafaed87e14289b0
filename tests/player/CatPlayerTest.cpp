// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterMover.h"
#include "engine/scene/Scene.h"
#include "game/objects/FishSwimming.h"
#include "game/player/CatPlayer.h"
#include "tests/support/RecordingGranny.h"
#include "tests/support/SceneFixture.h"

using engine::Vec3;
using game::CatPlayer;
using testing_support::RecordingGranny;
using testing_support::SceneFixture;

namespace {
struct Swim final : game::FishSwimming {};

// A floor, the cat's body with its mover, legs and fish point, and the granny's head in front of it.
void BuildRoom(engine::Scene& s) {
    engine::Node& floor = s.CreateNode("Floor");
    // The slab is 1 high and centred at -0.5, so its top is at y = 0, where the cat's node stands.
    floor.GetTransform().SetPosition({0.0f, -0.5f, 0.0f});
    floor.AddComponent<engine::BoxCollider>().size = {20.0f, 1.0f, 20.0f};

    engine::Node& cat = s.CreateNode("Cat");
    cat.GetTransform().SetPosition({0.0f, 0.0f, 0.0f});
    auto& mover = cat.AddComponent<engine::CharacterMover>();
    mover.height = 0.5f;
    mover.radius = 0.2f;
    // Half the height above the node, which puts the bottom of the mover at the node's origin:
    // 0.25 - 0.5 / 2 = 0.
    mover.center = {0.0f, 0.25f, 0.0f};
    auto& player = cat.AddComponent<CatPlayer>();
    player.catLegsMesh = &s.CreateNode("Legs", &cat);
    player.fishPos = &s.CreateNode("FishPos", &cat);
    player.fishPos->GetTransform().SetLocalPosition({0.0f, 0.2f, 0.3f});

    engine::Node& granny = s.CreateNode("Granny");
    granny.AddComponent<RecordingGranny>();
    // The tag and the collider are on the child while the recorder is on its parent, so a bump on
    // the head must be passed on to a component of another node.
    engine::Node& head = s.CreateNode("Head", &granny);
    head.SetTag("GrannyHead");
    head.GetTransform().SetPosition({0.0f, 0.25f, 1.0f});
    // The near face is at z = 1 - 0.25 = 0.75, so a mover of radius 0.2 meets it at about z =
    // 0.55.
    head.AddComponent<engine::BoxCollider>().size = {1.0f, 0.5f, 0.5f};
    engine::Node& table = s.CreateNode("Table");
    table.GetTransform().SetPosition({1.5f, 0.25f, 0.0f});
    table.AddComponent<engine::BoxCollider>().size = {0.5f, 0.5f, 0.5f};
}
}  // namespace

TEST(CatPlayer, BumpingTheGrannysHeadCallsHitByCatOncePerFrameOfContact) {
    SceneFixture scene(BuildRoom);
    auto* mover = scene.Find<engine::CharacterMover>("/Cat");
    auto* granny = scene.Find<RecordingGranny>("/Granny");
    scene.Step(1);
    // Walk into the head; other colliders (the table, the floor) are ignored.
    for (int frame = 0; frame < 60; ++frame) {
        // The small downward part presses the cat onto the floor as it walks, so there are floor
        // contacts too, which must not count as hits. At 0.05 a frame the head is reached after
        // about 11 moves, which leaves well over 30 in contact.
        mover->Move({0.0f, -0.01f, 0.05f});
        scene.Step(1);
    }
    const int touching = granny->Count("HitByCat");
    EXPECT_GT(touching, 30);  // pushing against it: once per move that touches it
    EXPECT_LE(touching, 60);
    granny->calls.clear();
    for (int frame = 0; frame < 30; ++frame) {
        mover->Move({0.05f, -0.01f, -0.05f});  // away from the head, toward the table
        scene.Step(1);
    }
    // One call is allowed because the first move away starts out against the head.
    EXPECT_LE(granny->Count("HitByCat"), 1);
}

TEST(CatPlayer, HidingHidesTheLegsAndShowsThemAgain) {
    SceneFixture scene(BuildRoom);
    CatPlayer* cat = CatPlayer::Instance;
    ASSERT_EQ(cat, scene.Find<CatPlayer>("/Cat"));
    cat->SetInBox(true);
    EXPECT_TRUE(cat->InBox());
    // The legs' own flag is read, so hiding must switch off that node itself and not a parent of
    // it.
    EXPECT_FALSE(scene.Find("/Cat/Legs")->IsActiveSelf());
    cat->SetInBox(false);
    EXPECT_TRUE(scene.Find("/Cat/Legs")->IsActiveSelf());
}

TEST(CatPlayer, ACaughtFishStopsSwimmingAndIsHeldOnTheCat) {
    SceneFixture scene(BuildRoom);
    engine::Node& fish = scene.GetScene().CreateNode("Fish");
    fish.GetTransform().SetPosition({3.0f, 1.0f, 3.0f});
    fish.AddComponent<Swim>();
    fish.AddComponent<engine::Animator>();
    CatPlayer::Instance->CatchFish(fish);
    // The checks come a frame after the catch, so the components need not be gone by the time
    // CatchFish returns.
    scene.Step(1);
    EXPECT_TRUE(CatPlayer::Instance->withFish);
    EXPECT_EQ(CatPlayer::Instance->catchedFish.Get(), &fish);
    EXPECT_EQ(fish.GetComponent<game::FishSwimming>(), nullptr);
    EXPECT_EQ(fish.GetComponent<engine::Animator>(), nullptr);
    EXPECT_EQ(fish.Parent(), scene.Find("/Cat/FishPos"));
    // It moves with the cat.
    scene.Find("/Cat")->GetTransform().SetPosition({2.0f, 0.0f, 0.0f});
    // No frame has run since the cat was moved, so the fish follows through its parent alone and
    // not through an update. The expected place is the cat's (2, 0, 0) plus the fish point's 0.3
    // in z; nothing is left of the (3, 1, 3) where the fish swam.
    const Vec3 held = fish.GetTransform().Position();
    EXPECT_NEAR(held.x, 2.0f, 1e-4f);
    EXPECT_NEAR(held.z, 0.3f, 1e-4f);
}
