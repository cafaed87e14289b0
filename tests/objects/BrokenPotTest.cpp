// SPDX-License-Identifier: MIT
// The living room's pot once broken, in the shipped house under real physics: its body is the mess the cat
// sees, a low heap lying flat on the floor, which the cat walks over unhindered; a pot that breaks against
// the bookcase in mid-fall still comes down and lies flat; and a broken pot is no longer offered or pushed.
#include <gtest/gtest.h>

#include <algorithm>
#include <glm/geometric.hpp>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Model.h"
#include "game/objects/FlowerPot.h"
#include "game/player/FirstPersonController.h"
#include "game/player/TovrinInputs.h"
#include "tests/objects/CatInHouse.h"
#include "tests/objects/SandboxHouse.h"

using engine::Vec3;
using objects_test::CatInHouse;
using objects_test::SandboxHouse;

namespace {

constexpr const char* kPot = "/House/LivingRoom/FlowerPot";

// The world bounds of what the shards and soil show.
struct Bounds {
    Vec3 lo{1e6f};
    Vec3 hi{-1e6f};
};
Bounds MessBounds(SandboxHouse& house) {
    Bounds b;
    const engine::Node& mess = *house.Find(std::string(kPot) + "/Shards");
    for (const engine::MeshRenderer* part : mess.GetComponentsInChildren<engine::MeshRenderer>()) {
        const engine::Mat4& toWorld = part->GetTransform().LocalToWorld();
        for (std::size_t m = 0; m < part->model->submeshes.size(); ++m) {
            for (const Vec3& p : part->MorphedMesh(static_cast<int>(m)).positions) {
                const Vec3 at = Vec3(toWorld * engine::Vec4(p, 1.0f));
                b.lo = glm::min(b.lo, at);
                b.hi = glm::max(b.hi, at);
            }
        }
    }
    return b;
}

// How high the pot's body stands at `x, z`: where a ray down from a metre up meets it, -1 if it misses.
float BodyTopAt(SandboxHouse& house, float x, float z) {
    std::vector<engine::RaycastHit> hits;
    engine::Physics::World(house.GetScene()).RaycastAll({x, 1.0f, z}, {0.0f, -1.0f, 0.0f}, 1.5f, hits);
    for (const engine::RaycastHit& hit : hits) {
        if (hit.node == house.Find(kPot)) return hit.point.y;
    }
    return -1.0f;
}

// Knocks the pot off the bookcase's end, a little under its top: it flies into the end at 3 units a second
// and breaks against it in mid-air. Returns the height it broke at.
float BreakAgainstTheBookcase(SandboxHouse& house) {
    house.Step(2);
    engine::Node& pot = *house.Find(kPot);
    pot.GetTransform().SetPosition({3.5f, 0.7f, 3.72f});
    pot.GetComponent<engine::RigidBody>()->SetVelocity({3.0f, 0.0f, 0.0f});
    for (int frame = 0; frame < 60; ++frame) {
        house.Step();
        if (house.Find<game::FlowerPot>(kPot)->broke) return house.Position(kPot).y;
    }
    return -1.0f;
}

}  // namespace

TEST(BrokenPot, ItLiesFlatAndLowWhereItBrokeAndTheCatWalksRightOverIt) {
    CatInHouse cat;
    ASSERT_TRUE(cat.house.loaded);
    SandboxHouse& house = cat.house;
    house.Seconds(0.5f);
    ASSERT_TRUE(house.Act(kPot));
    house.Seconds(4.0f);
    ASSERT_TRUE(house.Find<game::FlowerPot>(kPot)->broke);
    const Vec3 broke = house.Position(kPot);
    ASSERT_NEAR(broke.y, 0.0f, 0.01f);
    // Nothing of the body stands above the mess: over its middle and round it, a ray meets it low or not at
    // all.
    const Bounds mess = MessBounds(house);
    EXPECT_GT(mess.hi.y, 0.05f) << "the heap of soil shows";
    for (const Vec3 at :
         {Vec3{0.0f}, Vec3{0.1f, 0.0f, 0.0f}, Vec3{-0.1f, 0.0f, 0.1f}, Vec3{0.0f, 0.0f, -0.12f}}) {
        EXPECT_LT(BodyTopAt(house, broke.x + at.x, broke.z + at.z), 0.05f) << at.x << ", " << at.z;
    }

    // The cat walks from the room toward the bookcase straight through where the pot broke.
    engine::Node& body = cat.Cat();
    body.GetTransform().SetPosition({broke.x, 0.03f, broke.z - 1.2f});
    body.GetTransform().SetRotation(engine::LookRotation({0.0f, 0.0f, 1.0f}));
    house.Step(2);
    auto& controller = *body.GetComponent<game::FirstPersonController>();
    auto& input = *body.GetComponent<game::TovrinInputs>();
    input.MoveInput({0.0f, 1.0f});
    float slowest = 1e6f;
    float highest = 0.0f;
    float lastZ = body.GetTransform().Position().z;
    for (int frame = 0; frame < 240 && body.GetTransform().Position().z < broke.z + 0.35f; ++frame) {
        house.Step();
        const Vec3 at = body.GetTransform().Position();
        if (std::abs(at.z - broke.z) < 0.5f) {
            slowest = std::min(slowest, (at.z - lastZ) / static_cast<float>(SandboxHouse::kStep));
            highest = std::max(highest, at.y);
        }
        lastZ = at.z;
    }
    input.MoveInput({0.0f, 0.0f});
    EXPECT_GT(body.GetTransform().Position().z, broke.z + 0.35f) << "the cat was stopped at the mess";
    EXPECT_GT(slowest, 0.8f * controller.MoveSpeed) << "the cat was held up at the mess";
    EXPECT_LT(highest, 0.03f + game::FlowerPot::kMessSize.y + 0.01f)
        << "the cat climbed something over the mess";
    EXPECT_LT(glm::distance(house.Position(kPot), broke), 0.02f) << "the cat shoved the mess along";
}

TEST(BrokenPot, BrokenAgainstTheBookcaseInMidFallItComesDownAndLiesFlatOnTheFloor) {
    SandboxHouse house;
    ASSERT_TRUE(house.loaded);
    const float brokeAt = BreakAgainstTheBookcase(house);
    ASSERT_GT(brokeAt, 0.5f) << "it did not break in mid-air";
    house.Seconds(3.0f);

    const engine::Transform& pot = house.Find(kPot)->GetTransform();
    EXPECT_NEAR(pot.Position().y, 0.0f, 0.01f) << "the mess lies on the floor";
    EXPECT_LT(pot.Position().x, 3.875f) << "it came down beside the bookcase, not on it";
    EXPECT_GT(pot.Up().y, 0.999f) << "the mess lies flat";
    const Bounds mess = MessBounds(house);
    EXPECT_NEAR(mess.lo.y, 0.0f, 0.01f) << "the mess rests on the floor";
    EXPECT_LT(BodyTopAt(house, pot.Position().x, pot.Position().z), 0.05f);
    EXPECT_LT(glm::length(house.Find<engine::RigidBody>(kPot)->Velocity()), 0.01f) << "still moving";
    EXPECT_EQ(house.Find<engine::AudioSource>(kPot)->PlayCount(), 1);
}

TEST(BrokenPot, ABrokenPotIsOfferedNoMoreAndActingOnItLeavesTheMessWhereItLies) {
    CatInHouse cat;
    ASSERT_TRUE(cat.house.loaded);
    SandboxHouse& house = cat.house;
    // Broken without the cat acting on it: it was on offer until then.
    ASSERT_GT(BreakAgainstTheBookcase(house), 0.5f);
    house.Seconds(3.0f);
    const Vec3 mess = house.Position(kPot);
    cat.Look(mess.x - 1.2f, mess.z - 0.6f, mess);
    cat.Scan();
    cat.Scan();
    EXPECT_FALSE(cat.Shown() && cat.StandsFor() == kPot) << "the prompt offers the broken pot";

    const int events = house.AnyObjectEvents();
    ASSERT_TRUE(house.Act(kPot));
    house.Seconds(1.0f);
    EXPECT_LT(glm::distance(house.Position(kPot), mess), 0.002f) << "the mess was pushed";
    EXPECT_EQ(house.AnyObjectEvents(), events);
    EXPECT_EQ(house.Find<engine::AudioSource>(kPot)->PlayCount(), 1);
}
