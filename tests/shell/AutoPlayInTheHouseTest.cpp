// SPDX-License-Identifier: MIT
// The bot in the shipped house, with its real physics, navigation mesh and controls: it turns the view with
// the pad's stick to an object behind it and gets its prompt, and stranded on a piece of furniture, where the
// floor's paths do not reach, it gets down to the floor as a player would (walking off, turning either way,
// hopping over an edge that holds it back) and then goes on acting on the objects on offer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/nav/NavMeshSystem.h"
#include "game/objects/ActionObject.h"
#include "game/player/FirstPersonController.h"
#include "game/shell/AutoPlay.h"
#include "tests/support/StoryHouse.h"

namespace {
using engine::Vec3;

struct Perch {
    const char* name;
    Vec3 at;    // where the cat is put, on the furniture's top
    float yaw;  // the way it faces, degrees
};

// The bot driving the house's cat, as the game drives it: its taps and keys queued at the end of each frame,
// the record written after the controls' relays.
void Drive(story_test::StoryHouse& house) {
    game::AutoPlay& bot = game::AutoPlay::Get();
    bot.Attach(*house.engine);
    house.engine->AddStepHook(engine::FrameStep::Time, [&house, &bot] { bot.DriveRecord(house.GetScene()); });
}

int Activated(engine::Scene& scene) {
    int count = 0;
    for (const game::ActionObject* object : scene.FindAll<game::ActionObject>()) {
        if (object->activated) ++count;
    }
    return count;
}
}  // namespace

TEST(AutoPlayOnFurniture, GetsDownToTheFloorAndActsAgain) {
    const Perch perches[] = {
        // Between the headboard and the north wall: the corner the cat used to circle in.
        {"the bed by its headboard", {-4.67f, 0.66f, -3.73f}, -150.0f},
        {"the bed facing the headboard", {-4.5f, 0.66f, -3.3f}, -90.0f},
        {"the kitchen table", {-2.2f, 0.8f, 1.9f}, 0.0f},
        {"the bedside table", {-4.65f, 0.55f, -2.45f}, 180.0f},
    };
    for (const Perch& perch : perches) {
        story_test::StoryHouse house;
        ASSERT_TRUE(house.loaded) << perch.name;
        game::AutoPlay& bot = game::AutoPlay::Get();
        Drive(house);
        house.Cat().GetTransform().SetRotation(engine::EulerDegrees(0.0f, perch.yaw, 0.0f));
        house.PlaceCat(perch.at);
        ASSERT_GT(house.Cat().GetTransform().Position().y, 0.4f) << perch.name << ": the cat is up there";
        const int before = Activated(house.GetScene());
        const int descents = bot.Descents();
        bot.Start({game::GameMode::Story, game::AutoPlay::Aim::Any, 7});
        house.Step();  // the bot meets the house
        // Every object given up on for longer than the test runs: up there none had a path.
        for (game::ActionObject* object : house.GetScene().FindAll<game::ActionObject>())
            bot.GiveUp(*object, 600.0);

        // Down within a bounded time: on the floor, where the paths to the boxes start.
        const bool down =
            house.FramesUntil([&] { return house.Cat().GetTransform().Position().y < 0.15f; }, 20.0f);
        EXPECT_TRUE(down) << perch.name << ": the cat is still at " << house.Cat().GetTransform().Position().x
                          << ", " << house.Cat().GetTransform().Position().y << ", "
                          << house.Cat().GetTransform().Position().z;
        // And then at once on to the objects: one is acted on soon after.
        const double landed = engine::Time::Now();
        const bool acted = house.FramesUntil([&] { return Activated(house.GetScene()) > before; }, 60.0f);
        EXPECT_TRUE(acted) << perch.name << ": nothing acted on in the minute after getting down";
        EXPECT_LT(engine::Time::Now() - landed, 60.0) << perch.name;
        EXPECT_GE(bot.Descents(), descents + 1) << perch.name << ": it knew it was stranded and got down";
        bot.Stop();
        bot.Detach();
    }
}

TEST(AutoPlayInTheHouse, TurnsToTheObjectBehindItAndActsOnIt) {
    struct Case {
        const char* object;  // the one object left on offer
        Vec3 at;             // where the cat stands, its back to it
        float yaw;
    };
    const Case cases[] = {
        {"/House/LivingRoom/TV", {1.9f, 0.05f, -0.6f}, 90.0f},
        {"/House/LivingRoom/FloorLamp", {3.4f, 0.05f, 0.9f}, -90.0f},
        {"/House/LivingRoom/Aquarium", {2.3f, 0.05f, -2.2f}, 0.0f},
    };
    for (const Case& c : cases) {
        story_test::StoryHouse house;
        ASSERT_TRUE(house.loaded) << c.object;
        game::AutoPlay& bot = game::AutoPlay::Get();
        Drive(house);
        house.Cat().GetTransform().SetRotation(engine::EulerDegrees(0.0f, c.yaw, 0.0f));
        house.PlaceCat(c.at);
        bot.Start({game::GameMode::Story, game::AutoPlay::Aim::Any, 3});
        house.Step();
        game::ActionObject* wanted = house.Find<game::ActionObject>(c.object);
        ASSERT_NE(wanted, nullptr) << c.object;
        for (game::ActionObject* object : house.GetScene().FindAll<game::ActionObject>()) {
            if (object != wanted) bot.GiveUp(*object, 600.0);
        }
        const float startYaw = house.Cat().GetTransform().Forward().x;
        const bool acted = house.FramesUntil([&] { return wanted->activated; }, 20.0f);
        EXPECT_TRUE(acted) << c.object << ": not acted on within 20 s; the cat faces "
                           << house.Cat().GetTransform().Forward().x << ", "
                           << house.Cat().GetTransform().Forward().z << " (it faced x " << startYaw << ")";
        bot.Stop();
        bot.Detach();
    }
}
