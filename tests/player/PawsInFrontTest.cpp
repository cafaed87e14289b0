// SPDX-License-Identifier: MIT
// The cat's paws reach 0.3 m ahead of its eyes, further than its body keeps it from a wall. Walked nose-first
// into a wall or a cupboard, the paws must still be seen, not sunk into what the cat stands against.
#include <gtest/gtest.h>

#include <string>

#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "game/player/CatSight.h"
#include "game/player/TovrinInputs.h"
#include "tests/objects/CatInHouse.h"
#include "tests/support/ShotRig.h"

using engine::Vec3;

namespace {

struct Walk {
    const char* name;
    Vec3 from;    // where the cat's feet start
    Vec3 toward;  // what it walks straight at
};

void PrintTo(const Walk& walk, std::ostream* out) {
    *out << walk.name;
}

const Walk kWalks[] = {
    {"kitchen_wall", {0.8f, 0.03f, 0.6f}, {-2.0f, 0.3f, 0.6f}},
    {"north_wall", {1.0f, 0.03f, 3.0f}, {1.0f, 0.3f, 6.0f}},
    {"east_wall", {4.2f, 0.03f, 2.5f}, {6.0f, 0.3f, 2.5f}},
};

class PawsInFront : public ::testing::TestWithParam<Walk> {};

// The average colour (0..255) of a 5x5 square around a pixel (origin bottom-left).
Vec3 ColourAt(const std::vector<std::uint8_t>& pixels, engine::Vec2 size, engine::Vec2 at) {
    Vec3 sum(0.0f);
    for (int dy = -2; dy <= 2; ++dy) {
        for (int dx = -2; dx <= 2; ++dx) {
            const int x = std::clamp(static_cast<int>(at.x) + dx, 0, static_cast<int>(size.x) - 1);
            const int y = std::clamp(static_cast<int>(at.y) + dy, 0, static_cast<int>(size.y) - 1);
            const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(size.x) + x) * 4;
            sum += Vec3(pixels[i], pixels[i + 1], pixels[i + 2]);
        }
    }
    return sum / 25.0f;
}

}  // namespace

TEST_P(PawsInFront, ThePawsShowWhileTheCatPressesAgainstAWall) {
    const Walk& walk = GetParam();
    testing_support::ShotRig rig;
    std::string skip;
    if (!rig.Open(skip, 1280, 720)) GTEST_SKIP() << skip;

    objects_test::CatInHouse cat(false, rig.ViewportSize());
    ASSERT_TRUE(cat.house.loaded);
    rig.Draw(*cat.house.engine);
    cat.LookFrom(walk.from, walk.toward);
    auto* inputs = cat.Cat().GetComponent<game::TovrinInputs>();
    ASSERT_NE(inputs, nullptr);
    // Walk on until the wall stops the cat, pushing into it: over the last half second it gains no ground.
    inputs->MoveInput({0.0f, 1.0f});
    const Vec3 ahead = glm::normalize(Vec3(walk.toward.x - walk.from.x, 0.0f, walk.toward.z - walk.from.z));
    cat.house.Seconds(2.5f);
    const float before = glm::dot(cat.Cat().GetTransform().Position(), ahead);
    cat.house.Seconds(0.5f);
    const Vec3 stood = cat.Cat().GetTransform().Position();
    ASSERT_LT(glm::dot(stood, ahead) - before, 0.02f) << walk.name << ": the cat never reached the wall";
    rig.SaveIfAsked(std::string("paws_") + walk.name);

    const std::vector<std::uint8_t> pixels = rig.GetRenderer().ReadPixels();
    const engine::Vec2 size = rig.GetRenderer().ViewportSize();
    for (const char* paw : {"LeftPaw", "RightPaw"}) {
        const engine::Node& node = *cat.house.Find(std::string("/Player/PlayerCat/CameraTarget/Paws/") + paw);
        const Vec3 centre = game::CatSight::WorldBounds(node).Center();
        const Vec3 screen = engine::Camera::Main()->WorldToScreenPoint(centre);
        ASSERT_GT(screen.z, 0.0f) << paw;
        ASSERT_TRUE(screen.x > 0 && screen.x < size.x && screen.y > 0 && screen.y < size.y)
            << paw << " off screen";
        const Vec3 colour = ColourAt(pixels, size, {screen.x, screen.y});
        // The paws are ginger: far more red than blue, clearly more red than green. Walls and cupboards are
        // not.
        EXPECT_GT(colour.r, 1.25f * colour.g)
            << walk.name << ", " << paw << ": " << colour.r << " " << colour.g << " " << colour.b;
        EXPECT_GT(colour.r, 1.8f * colour.b) << walk.name << ", " << paw;
    }
}

INSTANTIATE_TEST_SUITE_P(House, PawsInFront, ::testing::ValuesIn(kWalks),
                         [](const ::testing::TestParamInfo<Walk>& param) {
                             return std::string(param.param.name);
                         });
