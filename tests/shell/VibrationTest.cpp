// SPDX-License-Identifier: MIT
// What the player feels in the story house: a short light tick when the cat jumps from the on-screen button,
// a heavy bump when the granny catches it; nothing with vibration off, and nothing (and no fault) on a
// device that cannot vibrate.
#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Haptics.h"
#include "engine/core/Prefs.h"
#include "engine/ui/UiRect.h"
#include "tests/support/StoryHouse.h"

namespace {
// The device side of the platform: it keeps every pulse it is sent.
class RecordingHaptics final : public engine::HapticsDevice {
public:
    struct Pulse {
        float strength;
        int durationMs;
    };
    bool IsAvailable() override { return true; }
    void Pulse(float strength, int durationMs) override { pulses.push_back({strength, durationMs}); }
    std::vector<struct Pulse> pulses;
};

struct Case {
    const char* name;
    std::optional<int> stored;  // "haptics", if stored
    bool device;                // the platform has a vibrating device
    int pulses;                 // felt over a jump and a catch
};

class Vibration : public ::testing::TestWithParam<Case> {};
}  // namespace

TEST_P(Vibration, AJumpTicksAndACatchBumps) {
    const Case c = GetParam();
    RecordingHaptics device;
    if (c.device) engine::Haptics::Install(&device);
    story_test::StoryHouse house;
    ASSERT_TRUE(house.loaded);
    if (c.stored) engine::Prefs::SetInt("haptics", *c.stored);
    house.Step(30);
    EXPECT_EQ(engine::Haptics::IsAvailable(), c.device);

    // The jump button held for a few frames: the cat leaves the floor once.
    const engine::Vec2 jump =
        house.Find("/Player/PlayCanvas/Jump")->GetComponent<engine::UiRect>()->ScreenRect().Center();
    const float floor = house.Cat().GetTransform().Position().y;
    testing_support::QueueTouch(engine::TouchPhase::Began, 2, jump);
    house.Step(6);
    testing_support::QueueTouch(engine::TouchPhase::Ended, 2, jump);
    house.Step(6);
    EXPECT_GT(house.Cat().GetTransform().Position().y, floor + 0.05f) << "the cat jumped";
    const std::size_t afterJump = device.pulses.size();
    house.Step(90);

    const engine::Vec3 at{2.5f, 0.0f, 0.0f};
    house.PlaceCat(at + engine::Vec3{0.0f, 0.0f, 1.2f});
    house.PlaceGranny(at, 0.0f);
    house.Granny().HitByCat();
    house.Step();
    ASSERT_EQ(house.Phase(), game::GrannyPhase::Caught);

    engine::Haptics::Install(nullptr);
    std::string felt;
    for (const auto& pulse : device.pulses)
        felt += " " + std::to_string(pulse.strength) + "/" + std::to_string(pulse.durationMs) + "ms";
    ASSERT_EQ(static_cast<int>(device.pulses.size()), c.pulses)
        << c.name << ":" << felt << "; after the jump " << afterJump;
    if (c.pulses == 0) return;
    ASSERT_EQ(afterJump, 1u) << "one tick for the jump";
    const auto& tick = device.pulses[0];
    const auto& bump = device.pulses[1];
    EXPECT_LE(tick.durationMs, 40) << "a tick is short";
    EXPECT_GE(bump.durationMs, 150) << "a bump is felt";
    EXPECT_GT(bump.strength, tick.strength * 2.0f);
}

INSTANTIATE_TEST_SUITE_P(Settings, Vibration,
                         ::testing::Values(Case{"on by default", std::nullopt, true, 2},
                                           Case{"switched on", 1, true, 2}, Case{"switched off", 0, true, 0},
                                           Case{"no device", 1, false, 0}),
                         [](const auto& setting) {
                             std::string name = setting.param.name;
                             for (char& ch : name)
                                 ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                             return name;
                         });
