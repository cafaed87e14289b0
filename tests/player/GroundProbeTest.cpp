// SPDX-License-Identifier: MIT
// The cat's ground probe beside furniture, in the shipped house: on a table's top, or with its paws over the
// edge, it stands; a little off the edge or the corner, in the air, it does not.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/ShapeDistance.h"
#include "game/player/FirstPersonController.h"
#include "tests/player/PlayScene.h"

using engine::Vec3;

namespace {

// The kitchen table's top: x -2.8..-1.6, z 1.5..2.3, its upper face at 0.755. Nothing else stands near its +x
// side.
constexpr float kEdgeX = -1.6f;
constexpr float kCornerZ = 2.3f;
constexpr float kTopY = 0.755f;

const engine::BoxCollider& TableTop(player_test::PlayScene& play) {
    const engine::Node& table = *play.Find("/House/Kitchen/KitchenTable");
    const engine::BoxCollider* top = nullptr;
    for (const engine::BoxCollider* box : table.GetComponents<engine::BoxCollider>()) {
        if (!top || box->center.y > top->center.y) top = box;
    }
    return *top;
}

}  // namespace

TEST(GroundProbe, BesideATableEdgeTheCatStandsOnlyWhereTheProbeReallyMeetsTheTable) {
    player_test::PlayScene play;
    ASSERT_TRUE(play.loaded) << (play.errors.empty() ? "" : play.errors[0]);
    play.Step(2);
    engine::Node& cat = *play.Find("/Player/PlayerCat");
    auto& controller = *cat.GetComponent<game::FirstPersonController>();
    const engine::BoxCollider& top = TableTop(play);
    ASSERT_NEAR(engine::DistanceToShape(top, {kEdgeX + 0.1f, kTopY, 1.9f})->distance, 0.1f, 1e-3f)
        << "the table moved";

    struct Case {
        const char* name;
        Vec3 feet;
        bool grounded;
    };
    const Case cases[] = {
        {"on the top, near the edge", {kEdgeX - 0.05f, kTopY, 1.9f}, true},
        {"paws over the edge", {kEdgeX + 0.05f, kTopY, 1.9f}, true},
        {"12 cm off the edge, 2 cm up", {kEdgeX + 0.12f, kTopY + 0.02f, 1.9f}, false},
        {"13 cm off the edge, level with the top", {kEdgeX + 0.13f, kTopY, 1.9f}, false},
        {"10 cm off the edge, 8 cm up", {kEdgeX + 0.1f, kTopY + 0.08f, 1.9f}, false},
        {"off the corner", {kEdgeX + 0.1f, kTopY + 0.02f, kCornerZ + 0.1f}, false},
    };
    for (const Case& c : cases) {
        // Where the probe stands this frame, and how far it is from the table top in truth.
        const Vec3 probe = c.feet - Vec3{0.0f, controller.GroundedOffset, 0.0f};
        const float apart = engine::DistanceToShape(top, probe)->distance - controller.GroundedRadius;
        if (c.grounded) {
            ASSERT_LT(apart, -0.01f) << c.name << ": the probe does not meet the table";
        } else {
            ASSERT_GT(apart, 0.01f) << c.name << ": the probe meets the table";
        }
        cat.GetTransform().SetPosition(c.feet);
        play.Step(1);
        EXPECT_EQ(controller.Grounded, c.grounded) << c.name << ", " << apart << " m from the table";
    }
}
