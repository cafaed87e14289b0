// SPDX-License-Identifier: MIT
// Each push throws its object away from the cat, wherever the cat stands: the pot off its shelf, the lamp and
// the litter box land farther from the cat than they stood, the TV off its stand, under the house's real
// physics.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <string>

#include "tests/objects/SandboxHouse.h"

using engine::Vec3;
using objects_test::SandboxHouse;

namespace {
Vec3 Level(Vec3 v) {
    return {v.x, 0.0f, v.z};
}

struct Push {
    const char* object;  // the node acted on
    Vec3 cat;            // where the cat stands, feet on the floor
    float landsBelow;    // the object must end lower than this (off what it stood on), world y
};
constexpr float kAnyHeight = 100.0f;
}  // namespace

TEST(PushAway, EachPushThrowsItsObjectAwayFromTheCat) {
    const Push pushes[] = {
        {"/House/LivingRoom/FlowerPot", {4.4f, 0.05f, 2.9f}, 0.5f},        // in front of the bookcase
        {"/House/LivingRoom/FlowerPot", {3.6f, 0.05f, 3.3f}, 0.5f},        // beside it, to the west
        {"/House/LivingRoom/FloorLamp", {3.8f, 0.05f, 1.0f}, kAnyHeight},  // the old throw came at this cat
        {"/House/LivingRoom/FloorLamp", {4.4f, 0.05f, 0.2f}, kAnyHeight},  // south of it
        {"/House/LivingRoom/FloorLamp", {4.4f, 0.05f, 1.8f}, kAnyHeight},  // north of it
        {"/House/Bedroom/LitterBox", {-2.55f, 0.05f, -2.8f}, kAnyHeight},  // in front of it
        {"/House/Bedroom/LitterBox", {-1.7f, 0.05f, -3.5f}, kAnyHeight},   // beside it
        // The set stands on its stand against the wall: whichever side the cat comes from, it goes off the
        // stand onto the floor, never back at the cat.
        {"/House/LivingRoom/TV", {1.3f, 0.05f, -0.6f}, 0.4f},   // in front of the screen
        {"/House/LivingRoom/TV", {0.4f, 0.05f, -1.5f}, 0.4f},   // south of the stand: the old push hit it
        {"/House/LivingRoom/TV", {0.4f, 0.05f, 0.45f}, 0.4f},   // north of the stand
        {"/House/LivingRoom/TV", {1.0f, 0.05f, -1.3f}, 0.4f},   // in front, to the south
        {"/House/LivingRoom/TV", {1.0f, 0.05f, 0.15f}, 0.4f},   // in front, to the north
        {"/House/LivingRoom/TV", {0.27f, 0.58f, -0.1f}, 0.4f},  // up on the stand beside the set
    };
    for (const Push& p : pushes) {
        SandboxHouse house;
        ASSERT_TRUE(house.loaded);
        engine::Node& cat = *house.Find("/Player/PlayerCat");
        cat.GetTransform().SetPosition(p.cat);
        house.Step();
        const Vec3 catAt = cat.GetTransform().Position();
        const Vec3 before = house.Position(p.object);
        const Vec3 away = glm::normalize(Level(before - catAt));
        ASSERT_TRUE(house.Act(p.object)) << p.object;
        house.Seconds(3.0f);
        const Vec3 after = house.Position(p.object);
        const std::string where = std::string(p.object) + " pushed by a cat at (" + std::to_string(p.cat.x) +
                                  ", " + std::to_string(p.cat.z) + ")";
        // Squeezed into a corner it may go square to the cat, and a bounce may bring it back a little.
        EXPECT_GT(glm::dot(Level(after - before), away), -0.15f)
            << where << ": it was thrown back at the cat";
        EXPECT_GT(glm::length(Level(after - catAt)), glm::length(Level(before - catAt)) + 0.1f)
            << where << ": it ended no farther from the cat";
        EXPECT_GT(glm::length(Level(after - catAt)), 0.5f) << where << ": it landed at the cat's feet";
        EXPECT_LT(glm::distance(after, before), 3.0f) << where << ": it flew off out of sight";
        EXPECT_LT(after.y, p.landsBelow) << where << ": it stayed up where it stood";
    }
}
