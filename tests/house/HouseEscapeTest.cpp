// SPDX-License-Identifier: MIT
// The house holds the cat in: from every surface it can stand on, walking or sprint-jumping in any of 16
// headings, the cat stays inside the rooms, above the floor and under the ceiling. The shipped house, the
// real controller and mover, the real physics world; a content change that opens a hole fails here.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/physics/CharacterMover.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "game/player/FirstPersonController.h"
#include "game/player/TovrinInputs.h"
#include "tests/house/HouseScene.h"
#include "tests/support/CapturingLog.h"

using engine::Vec3;
using house_tests::HouseScene;

namespace {

constexpr float kTick = 1.0f / 60.0f;

// The rooms from the floor plan: x -5..5, z -4..4, from the floor up to the ceiling's underside at 2.5. The
// cat's feet stay inside it (its head may press into the ceiling by a skin's width, never its feet).
struct Interior {
    static constexpr float kHalfX = 5.0f;
    static constexpr float kHalfZ = 4.0f;
    static constexpr float kFloor = -0.05f;
    static constexpr float kCeiling = 2.5f;

    static bool Holds(Vec3 feet) {
        return feet.x > -kHalfX && feet.x < kHalfX && feet.z > -kHalfZ && feet.z < kHalfZ &&
               feet.y > kFloor && feet.y < kCeiling;
    }
};

// The player's cat, driven tick by tick through the controller's own frame (gravity and jump, ground probe,
// move) against the house's physics world as it stands. Nothing else of the scene runs, so a trial is short
// and the granny never comes to interfere.
class Cat {
public:
    explicit Cat(HouseScene& scene)
        : node(*scene.Find("/Player/PlayerCat")),
          controller(*node.GetComponent<game::FirstPersonController>()),
          input(*node.GetComponent<game::TovrinInputs>()),
          mover(*node.GetComponent<engine::CharacterMover>()) {}

    // Puts the cat's feet at `feet`, facing `yawDegrees`, at rest and with nothing pressed.
    void Place(Vec3 feet, float yawDegrees) {
        node.GetTransform().SetPositionAndRotation(feet, engine::EulerDegrees(0.0f, yawDegrees, 0.0f));
        input.move = engine::Vec2{0.0f};
        input.jump = input.sprint = false;
        controller._verticalVelocity = 0.0f;
        controller._speed = 0.0f;
        controller._jumpTimeoutDelta = controller.JumpTimeout;
        controller.Grounded = false;
        controller.jumpTrigger = false;
        engine::Time::Advance(kTick);
        mover.Move(Vec3{0.0f});  // the mover's velocity starts from rest
    }

    void Tick() {
        engine::Time::Advance(kTick);
        controller.JumpAndGravity();
        controller.GroundedCheck();
        controller.Move();
    }

    Vec3 Feet() const { return node.GetTransform().Position(); }

    engine::Node& node;
    game::FirstPersonController& controller;
    game::TovrinInputs& input;
    engine::CharacterMover& mover;
};

// A place the cat stands at rest: the floor, or the top of a piece of furniture.
struct Start {
    Vec3 feet;
    bool floor;
};

// Every surface under a grid of columns over the rooms where the cat, set down, comes to rest and stays:
// rays down from just under the ceiling find the candidates, and the cat itself tells which hold it. The
// furniture is small and high, so it takes every column; the floor takes every other one each way.
std::vector<Start> FindStarts(HouseScene& scene, Cat& cat, float spacing) {
    auto& world = engine::Physics::World(scene.GetScene());
    const engine::LayerMask notTheCat = engine::Layers::kAll & ~engine::Layers::Bit(cat.node.Layer());
    std::vector<engine::RaycastHit> hits;
    std::vector<Start> starts;
    const int columnsX = static_cast<int>(2.0f * Interior::kHalfX / spacing);
    const int columnsZ = static_cast<int>(2.0f * Interior::kHalfZ / spacing);
    for (int ix = 0; ix < columnsX; ++ix) {
        for (int iz = 0; iz < columnsZ; ++iz) {
            const float x = -Interior::kHalfX + spacing * (static_cast<float>(ix) + 0.5f);
            const float z = -Interior::kHalfZ + spacing * (static_cast<float>(iz) + 0.5f);
            const bool floorColumn = ix % 2 == 0 && iz % 2 == 0;
            world.RaycastAll(Vec3{x, Interior::kCeiling - 0.05f, z}, Vec3{0.0f, -1.0f, 0.0f}, 3.0f, hits,
                             notTheCat, engine::QueryTriggers::Ignore);
            float above = Interior::kCeiling;
            for (const engine::RaycastHit& hit : hits) {
                // A surface just under the one above lies inside it (the lawn runs on under the floor).
                const bool buried = above - hit.point.y < 0.1f;
                above = hit.point.y;
                if (hit.normal.y < 0.7f || buried) continue;
                cat.Place(hit.point + Vec3{0.0f, 0.02f, 0.0f}, 0.0f);
                for (int i = 0; i < 12; ++i) cat.Tick();
                const Vec3 rest = cat.Feet();
                const bool stays = cat.controller.Grounded && std::abs(rest.y - hit.point.y) < 0.06f &&
                                   glm::distance(Vec3{rest.x, 0.0f, rest.z}, Vec3{x, 0.0f, z}) < 0.1f &&
                                   Interior::Holds(rest);
                const bool floor = rest.y < 0.05f;
                if (stays && (floorColumn || !floor)) starts.push_back({rest, floor});
            }
        }
    }
    return starts;
}

// What one trial did: the cat left the house (and where), or it stayed in.
struct Escape {
    Vec3 start;
    float yaw;
    bool jump;
    Vec3 out;
};

// From `start`, facing `yaw`, the cat walks (or sprints, jumping whenever it is on the ground) for `ticks`.
bool StaysIn(Cat& cat, const Start& start, float yaw, bool jump, int ticks, Vec3& out) {
    cat.Place(start.feet, yaw);
    cat.input.move = engine::Vec2{0.0f, 1.0f};
    cat.input.sprint = jump;
    for (int i = 0; i < ticks; ++i) {
        // The jump button tapped again every frame: it jumps again as soon as it lands.
        cat.input.jump = jump;
        cat.Tick();
        if (!Interior::Holds(cat.Feet())) {
            out = cat.Feet();
            return false;
        }
    }
    return true;
}

// Which way out a trial found: the side of the floor plan it crossed, or up through the ceiling, or down.
const char* WayOut(Vec3 out) {
    if (out.y >= Interior::kCeiling) return "over the walls";
    if (out.y <= Interior::kFloor) return "through the floor";
    if (out.x <= -Interior::kHalfX) return "through the west wall";
    if (out.x >= Interior::kHalfX) return "through the east wall";
    if (out.z >= Interior::kHalfZ) return "through the north wall";
    return "through the south wall";
}

std::string Describe(const Escape& e) {
    char text[200];
    std::snprintf(text, sizeof(text), "%s from (%.2f, %.2f, %.2f) heading %.1f: %s at (%.2f, %.2f, %.2f)",
                  e.jump ? "jump" : "walk", e.start.x, e.start.y, e.start.z, e.yaw, WayOut(e.out), e.out.x,
                  e.out.y, e.out.z);
    return text;
}

}  // namespace

TEST(HouseEscape, NoWalkOrJumpFromAnySurfaceTakesTheCatOutOfTheHouse) {
    HouseScene scene("SandboxScene");
    ASSERT_TRUE(scene.loaded);
    scene.Step(1);  // the controller finds its mover and input record
    Cat cat(scene);

    const std::vector<Start> starts = FindStarts(scene, cat, 0.25f);
    int floorStarts = 0;
    for (const Start& s : starts) floorStarts += s.floor ? 1 : 0;
    // The grid covers the floors and reaches the tops of the tallest furniture, where the jumps go highest.
    ASSERT_GT(floorStarts, 200);
    struct Top {
        const char* what;
        Vec3 at;
    };
    for (const Top& top :
         {Top{"wardrobe", {-1.5f, 1.9f, -3.67f}}, Top{"fridge", {-4.55f, 1.7f, 0.37f}},
          Top{"bookcase", {4.35f, 1.0f, 3.77f}}, Top{"kitchen counter", {-2.44f, 0.87f, 3.65f}}}) {
        const bool found = std::any_of(starts.begin(), starts.end(), [&](const Start& s) {
            return std::abs(s.feet.y - top.at.y) < 0.05f &&
                   glm::distance(Vec3{s.feet.x, 0.0f, s.feet.z}, Vec3{top.at.x, 0.0f, top.at.z}) < 0.6f;
        });
        EXPECT_TRUE(found) << "no start point on the " << top.what;
    }

    constexpr int kHeadings = 16;
    constexpr int kWalkTicks = 45;  // 0.75 s at walking speed: 3 units, off any table top
    constexpr int kJumpTicks = 66;  // 1.1 s: a whole sprint-jump and the start of the next
    std::vector<Escape> escapes;
    int walks = 0;
    int jumps = 0;
    for (const Start& start : starts) {
        for (int h = 0; h < kHeadings; ++h) {
            const float yaw = 360.0f * static_cast<float>(h) / kHeadings;
            for (const bool jump : {false, true}) {
                // The floor is walked into the walls from the rooms' middles too; walks there leave nothing
                // to find.
                if (!jump && start.floor && h % 2 == 1) continue;
                (jump ? jumps : walks) += 1;
                Vec3 out;
                if (!StaysIn(cat, start, yaw, jump, jump ? kJumpTicks : kWalkTicks, out)) {
                    escapes.push_back({start.feet, yaw, jump, out});
                }
            }
        }
    }

    std::printf(
        "house escape check: %d start points (%d on the floor, %d on furniture), %d walks, %d jumps, "
        "%d escapes\n",
        static_cast<int>(starts.size()), floorStarts, static_cast<int>(starts.size()) - floorStarts, walks,
        jumps, static_cast<int>(escapes.size()));
    RecordProperty("startPoints", static_cast<int>(starts.size()));
    RecordProperty("walks", walks);
    RecordProperty("jumps", jumps);
    std::ostringstream shown;
    for (std::size_t i = 0; i < escapes.size() && i < 12; ++i) shown << "\n  " << Describe(escapes[i]);
    EXPECT_TRUE(escapes.empty()) << escapes.size() << " ways out of the house:" << shown.str();
}

TEST(HouseEscape, WhateverEndsBelowTheHouseIsNamedOnceAndHeld) {
    // Should anything still get through (a hole a later change opens, a body shot through a wall), it must
    // not fall for ever unseen: two units under the garden it is stopped, and the log says what and where.
    testing_support::CapturingLog log;
    HouseScene scene("SandboxScene");
    ASSERT_TRUE(scene.loaded);
    scene.Step(1);
    EXPECT_FLOAT_EQ(engine::Physics::World(scene.GetScene()).KillFloor(), -2.0f);

    scene.Find("/House/LivingRoom/FlowerPot")->GetTransform().SetPosition(Vec3{4.4f, -1.9f, 3.72f});
    scene.Find("/Player/PlayerCat")->GetTransform().SetPosition(Vec3{1.2f, -1.9f, -2.6f});
    scene.Step(120);
    for (const char* path : {"/House/LivingRoom/FlowerPot", "/Player/PlayerCat"}) {
        EXPECT_EQ(log.Count(std::string("physics: ") + path + " fell below the world at y=-2."), 1)
            << path << "\n"
            << log.All();
        const float y = scene.Find(path)->GetTransform().Position().y;
        EXPECT_LT(y, -2.0f) << path;
        EXPECT_GT(y, -2.3f) << path << " is held where it went below";
    }
    EXPECT_TRUE(scene.Find<engine::RigidBody>("/House/LivingRoom/FlowerPot")->IsOutOfWorld());
    EXPECT_TRUE(scene.Find<engine::CharacterMover>("/Player/PlayerCat")->IsOutOfWorld());
    EXPECT_EQ(log.Count("fell below the world"), 2) << log.All();
}
