// SPDX-License-Identifier: MIT
// Her reach: she aims and strikes only at a cat she sees within 3.2 with open floor between them, her lunge
// keeps to the floor, and a cat that has got away when the pan comes down is missed.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <cmath>
#include <string>

#include "tests/granny/GrannyTestScene.h"

using engine::Vec3;
using granny_test::House;
using granny_test::Layout;

namespace {
bool EyesClosed() {
    return game::SleepEyes::Instance->sleep;
}

float Flat(Vec3 a, Vec3 b) {
    return glm::distance(Vec3(a.x, 0.0f, a.z), Vec3(b.x, 0.0f, b.z));
}

// Starts a chase of the cat she has already seen.
void ChaseTheCat(House& house) {
    house.HoldStill();
    house.granny.cat = &house.cat;
    house.granny.catSpotted = true;
    house.granny.ChasePlayerCat();
}
}  // namespace

// A wall from x -3 to 3 stands between her (at the origin) and the cat 2.5 away: near enough, but out of her
// sight and reach. She walks round the wall's end and strikes once she has the cat in the open.
TEST(GrannyReach, ACatBehindAWallIsChasedRoundItAndStruckOnlyInTheOpen) {
    constexpr float kWallZ = 1.25f;
    constexpr float kWallEnd = 3.0f;
    Layout layout;
    layout.cat = {0.0f, 0.0f, 2.5f};
    layout.chaseMaxTime = 20.0f;
    layout.walls = {{{0.0f, 1.0f, kWallZ}, {2.0f * kWallEnd, 2.0f, 0.2f}}};
    House house(layout);
    game::GrannySandbox& g = house.granny;
    ChaseTheCat(house);
    const Vec3 cat = house.cat.GetTransform().Position();

    bool wentRound = false;
    bool aimedInTheOpen = false;
    for (float t = 0.0f; t < 15.0f && !EyesClosed(); t += testing_support::SceneFixture::kStep) {
        const bool wasChased = g.chased;
        house.scene.Step();
        const Vec3 at = house.GrannyPosition();
        if (std::abs(at.x) >= kWallEnd) wentRound = true;
        if (std::abs(at.x) < kWallEnd - 0.1f && at.z > kWallZ) {
            ASSERT_TRUE(wentRound) << "she crossed the wall at x " << at.x;
        }
        if (g.chased && !wasChased) {
            // Where the line from her to the cat meets the wall's plane, it is past the wall's end.
            ASSERT_LT(at.z, cat.z);
            if (at.z < kWallZ) {
                const float crossing = at.x + (cat.x - at.x) * (kWallZ - at.z) / (cat.z - at.z);
                EXPECT_GE(std::abs(crossing), kWallEnd)
                    << "she began to aim through the wall, from " << at.x << ", " << at.z;
            }
            aimedInTheOpen = true;
        }
    }
    ASSERT_TRUE(EyesClosed()) << "she got to the cat in the end";
    EXPECT_TRUE(wentRound);
    EXPECT_TRUE(aimedInTheOpen);
    const Vec3 hand = house.animator.GetBoneTransform(engine::HumanBone::RightHand)->Position();
    EXPECT_LT(Flat(hand, cat), 0.1f) << "the pan came down on the cat";
}

// A cat hiding in a box right in front of her is out of her sight: she stands over it until the chase runs
// out, and shakes her fist.
TEST(GrannyReach, ACatInABoxIsNeverAimedAt) {
    Layout layout;
    layout.cat = {0.0f, 0.0f, 2.0f};
    layout.chaseMaxTime = 2.0f;
    House house(layout);
    game::GrannySandbox& g = house.granny;
    ChaseTheCat(house);
    house.player.SetInBox(true);
    bool aimed = false;
    for (float t = 0.0f; t < 2.5f; t += testing_support::SceneFixture::kStep) {
        house.scene.Step();
        aimed = aimed || g.chased;
    }
    EXPECT_FALSE(aimed);
    EXPECT_FALSE(EyesClosed());
    EXPECT_FALSE(g.chasingCat) << "the chase ran out";
    EXPECT_TRUE(house.InState("FistThreat"));
}

namespace {
enum class Escape { FarOff, BehindTheWall };
enum class Moment { WhileSheAims, AfterTheSwingBegan };
struct EscapeCase {
    const char* name;
    Escape escape;
    Moment moment;
};
class GrannyMisses : public ::testing::TestWithParam<EscapeCase> {};

constexpr float kSideWallX = 1.9f;  // near face of a wall along z, beside her way to the cat
}  // namespace

// The cat waits 6 ahead of her; she sees it, chases and aims. Then the cat gets away: far off across the
// floor, or round the wall beside her, still within 3.2 but out of her sight. The pan does not come down on
// it (or she does not even swing), she does not lunge after it, and she chases on until she really gets it.
TEST_P(GrannyMisses, ACatOutOfReachWhenThePanComesDownIsMissedAndSheChasesOn) {
    const EscapeCase& c = GetParam();
    Layout layout;
    layout.cat = {0.0f, 0.0f, 6.0f};
    layout.chaseMaxTime = 30.0f;
    layout.walls = {{{kSideWallX + 0.1f, 1.0f, 4.5f}, {0.2f, 2.0f, 9.0f}}};
    House house(layout);
    game::GrannySandbox& g = house.granny;
    house.HoldStill();
    g.CallGranny({0.5f, 0.0f, 5.0f});
    ASSERT_TRUE(house.StepUntil([&] { return g.catSpotted; }, 2.0f));
    const bool whileAiming = c.moment == Moment::WhileSheAims;
    ASSERT_TRUE(house.StepUntil([&] { return whileAiming ? g.chased : g.aimed; }, 10.0f));

    const Vec3 from = house.GrannyPosition();
    const Vec3 away = c.escape == Escape::FarOff ? Vec3{-4.0f, 0.0f, 10.0f} : from + Vec3{2.6f, 0.0f, 1.2f};
    ASSERT_LT(Flat(away, from), c.escape == Escape::FarOff ? 20.0f : 3.1f);
    house.cat.GetTransform().SetPosition(away);

    float lunge = 0.0f;
    float nearestTheWall = from.x;
    bool swung = false;
    for (float t = 0.0f; t < 1.5f; t += testing_support::SceneFixture::kStep) {
        house.scene.Step();
        ASSERT_FALSE(EyesClosed()) << c.name << ": struck at " << t << " s";
        swung = swung || house.InState("Hit");
        if (house.InState("Hit")) lunge = std::max(lunge, Flat(house.GrannyPosition(), from));
        nearestTheWall = std::max(nearestTheWall, house.GrannyPosition().x);
    }
    EXPECT_EQ(swung, !whileAiming) << c.name << ": she swings only at a cat that was in reach as she aimed";
    EXPECT_LT(lunge, 0.3f) << c.name << ": no lunge after a cat that is out of reach";
    EXPECT_LT(nearestTheWall, kSideWallX - 0.2f) << c.name << ": her body kept on her side of the wall";
    // Back to the chase, walking with the pan after the cat.
    EXPECT_FALSE(g.aimed) << c.name;
    EXPECT_FALSE(g.chased) << c.name;
    EXPECT_TRUE(g.chasingCat) << c.name;
    EXPECT_TRUE(house.InState("WalkPan")) << c.name;
    EXPECT_LT(Flat(house.agent.Destination(), away), 0.5f) << c.name;

    // And she gets it in the end, from within her reach.
    ASSERT_TRUE(house.StepUntil(EyesClosed, 20.0f)) << c.name;
    EXPECT_LT(Flat(house.GrannyPosition(), away), game::GrannySandbox::kReach) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Escapes, GrannyMisses,
    ::testing::Values(EscapeCase{"ran_off_while_she_aims", Escape::FarOff, Moment::WhileSheAims},
                      EscapeCase{"ran_off_once_she_swung", Escape::FarOff, Moment::AfterTheSwingBegan},
                      EscapeCase{"hid_behind_the_wall_once_she_swung", Escape::BehindTheWall,
                                 Moment::AfterTheSwingBegan}),
    [](const ::testing::TestParamInfo<EscapeCase>& param) { return std::string(param.param.name); });

// She takes aim at the cat in reach, and in that very moment a look-out is asked of her animator (she had
// come to where she heard the cat): the look-out takes the animator, yet she still swings and the pan comes
// down, instead of standing there angry for good.
TEST(GrannyReach, ALookOutInTheMomentSheAimsDoesNotStopTheSwing) {
    Layout layout;
    layout.cat = {0.0f, 0.0f, 6.0f};
    layout.chaseMaxTime = 30.0f;
    House house(layout);
    game::GrannySandbox& g = house.granny;
    house.HoldStill();
    g.CallGranny({0.5f, 0.0f, 5.0f});
    ASSERT_TRUE(house.StepUntil([&] { return g.catSpotted; }, 2.0f));
    ASSERT_TRUE(house.StepUntil([&] { return g.aimed; }, 10.0f));
    house.animator.SetTrigger("lookout");
    house.scene.Step(3);
    ASSERT_TRUE(house.InState("LookOut") || house.InState("Hit")) << "the look-out was asked of her animator";
    EXPECT_TRUE(house.StepUntil(EyesClosed, 3.0f))
        << "she never swung" << (house.InState("LookOut") ? ", still on her look-out" : "");
}
