// SPDX-License-Identifier: MIT
// The action prompt and the hide button in the shipped sandbox house, seen through the cat's own camera: the
// prompt stands only for what the player can see, and neither ever lies over a control.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/physics/CharacterMover.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiPlacement.h"
#include "game/player/CatSight.h"
#include "game/player/TovrinInputs.h"
#include "tests/objects/CatInHouse.h"

using engine::Vec3;
using objects_test::CatInHouse;

namespace {

// The action objects of the house the prompt can stand for from the floor.
const char* const kObjects[] = {
    "/House/LivingRoom/FloorLamp", "/House/LivingRoom/TV",           "/House/LivingRoom/Chandelier/Body",
    "/House/LivingRoom/FlowerPot", "/House/Kitchen/Sausages",        "/House/Kitchen/Fridge/Door",
    "/House/LivingRoom/Aquarium",  "/House/LivingRoom/Hamster/Body", "/House/Bedroom/LitterBox",
};

// Where the cat stands on the floor, looking at `target`.
struct Pose {
    float x, z;
    Vec3 target;
};

// Floor spots round `centre` 0.8 to 2 units away, in twelve headings, where the cat's capsule stands free
// inside the house's walls.
std::vector<Pose> PosesAround(CatInHouse& cat, Vec3 centre) {
    auto* mover = cat.Cat().GetComponent<engine::CharacterMover>();
    std::vector<Pose> poses;
    for (float d : {0.8f, 1.2f, 1.6f, 2.0f}) {
        for (int a = 0; a < 12; ++a) {
            const float angle = static_cast<float>(a) * 30.0f * engine::kDeg2Rad;
            const float x = centre.x + std::sin(angle) * d;
            const float z = centre.z + std::cos(angle) * d;
            if (x < -4.8f || x > 4.8f || z < -3.8f || z > 3.8f) continue;
            if (mover->FitsAt({x, 0.03f, z})) poses.push_back({x, z, centre});
        }
    }
    return poses;
}

// Where the node's action object stands in the scene's listing, the order the prompt scans in.
std::ptrdiff_t Listed(CatInHouse& cat, const std::string& path) {
    const std::vector<game::ActionObject*> all = cat.house.GetScene().FindAll<game::ActionObject>();
    const auto found = std::find_if(all.begin(), all.end(), [&](const game::ActionObject* object) {
        return object->GetNode().Path() == path;
    });
    return found - all.begin();
}

}  // namespace

// The objects are listed chandelier-first in the living room and fridge-first in the kitchen: an earlier
// object out of the view (overhead, behind the cat) or hidden (behind a wall, a door seen edge-on) gives the
// prompt to the one the cat looks at.
TEST(PromptInHouse, StandsForTheObjectTheCatLooksAtWhenEarlierOnesAreOutOfSight) {
    struct Case {
        const char* where;
        Pose pose;
        const char* standsFor;
    };
    const Case cases[] = {
        {"1.1 in front of the lamp", {3.5f, 1.0f, {4.6f, 0.7f, 1.0f}}, "/House/LivingRoom/FloorLamp"},
        {"before the lamp, to its side", {3.8f, 0.2f, {4.6f, 0.7f, 1.0f}}, "/House/LivingRoom/FloorLamp"},
        {"under the sausages", {-3.85f, 1.0f, {-3.85f, 1.2f, 0.06f}}, "/House/Kitchen/Sausages"},
        {"by the sausages, the fridge edge-on",
         {-2.9f, 0.4f, {-3.85f, 1.2f, 0.06f}},
         "/House/Kitchen/Sausages"},
        {"by the sausages, the fridge turned away",
         {-4.25f, 0.79f, {-3.85f, 1.2f, 0.06f}},
         "/House/Kitchen/Sausages"},
        {"at the aquarium", {2.3f, -2.6f, {2.3f, 0.5f, -3.73f}}, "/House/LivingRoom/Aquarium"},
    };
    CatInHouse cat;
    ASSERT_TRUE(cat.house.loaded);
    ASSERT_NE(cat.prompt, nullptr);
    for (const Case& c : cases) {
        cat.Look(c.pose.x, c.pose.z, c.pose.target);
        cat.Scan();
        EXPECT_TRUE(cat.Shown()) << c.where;
        EXPECT_EQ(cat.StandsFor(), c.standsFor) << c.where;
    }
}

// From the bedroom the sausages, the television and the hamster are within reach, straight ahead, but behind
// its walls; in the corner behind the bookcase, so is the flower pot on it. None is on offer.
TEST(PromptInHouse, OffersNothingBehindAWallOrFurniture) {
    const Pose poses[] = {
        {-4.7f, -1.6f, {-3.85f, 1.2f, 0.09f}},
        {-2.0f, -1.0f, {0.37f, 0.77f, -0.6f}},
        {-1.1f, -3.1f, {1.06f, 0.06f, -2.19f}},
        {3.4f, 3.5f, {4.4f, 1.25f, 3.72f}},
    };
    CatInHouse cat;
    ASSERT_TRUE(cat.house.loaded);
    for (const Pose& pose : poses) {
        cat.Look(pose.x, pose.z, pose.target);
        cat.Scan();
        EXPECT_FALSE(cat.Shown()) << pose.x << ", " << pose.z << " stands for " << cat.StandsFor();
    }
}

// Sampled all round each object, as a player comes at it: whenever the prompt shows, the camera sees what it
// stands for; and whenever the object is seen and within reach, the prompt stands for it or for an object
// listed before it that is seen as well. The share of spots where the prompt is on the object is printed.
TEST(PromptInHouse, AroundEachObjectItStandsOnlyForWhatTheCameraSees) {
    CatInHouse cat;
    ASSERT_TRUE(cat.house.loaded);
    for (const char* path : kObjects) {
        const engine::Node& object = *cat.house.Find(path);
        int poses = 0;
        int onIt = 0;
        for (const Pose& pose : PosesAround(cat, game::CatSight::WorldBounds(object).Center())) {
            cat.Look(pose.x, pose.z, pose.target);
            if (glm::distance(cat.Eyes(), object.GetTransform().Position()) > game::ActionButton::kReach)
                continue;
            cat.Scan();
            ++poses;
            const game::CatSight sight(*engine::Camera::Main());
            const std::string at =
                std::string(path) + " from " + std::to_string(pose.x) + ", " + std::to_string(pose.z);
            if (cat.Shown()) {
                EXPECT_TRUE(sight.Sees(cat.prompt->foundedActionObject->GetNode()))
                    << at << ": stands for the unseen " << cat.StandsFor();
            }
            if (!sight.Sees(object)) continue;
            if (cat.StandsFor() == path) {
                onIt += cat.Shown();
                continue;
            }
            EXPECT_TRUE(cat.Shown()) << at << ": seen, but no prompt";
            EXPECT_LT(Listed(cat, cat.StandsFor()), Listed(cat, path))
                << at << ": stands for " << cat.StandsFor();
        }
        EXPECT_GT(poses, 0) << path;
        std::printf("%-36s %3d spots, the prompt on it at %5.1f %%\n", path, poses,
                    100.0 * onIt / std::max(poses, 1));
    }
}

// On a phone held sideways (19.5:9), a 16:9 one and a 4:3 tablet, the prompt and the hide button stand clear
// of the stick, the sprint and jump buttons wherever the cat comes at an object or a box: a finger going for
// a control lands on it.
TEST(PromptInHouse, NeverLiesOverAControlOnAnyScreen) {
    const engine::Vec2 screens[] = {{1920.0f, 1080.0f}, {2340.0f, 1080.0f}, {1440.0f, 1080.0f}};
    const char* const controls[] = {"Joystick", "Sprint", "Jump"};
    const char* const overlays[] = {"ActionPrompt", "HideButton"};
    std::vector<const char*> targets(std::begin(kObjects), std::end(kObjects));
    targets.push_back("/House/Bedroom/Box1");
    targets.push_back("/House/Bedroom/Box2");
    for (const engine::Vec2 screen : screens) {
        CatInHouse cat(true, screen);
        ASSERT_TRUE(cat.house.loaded);
        auto rect = [&](const char* name) {
            return cat.house.Find<engine::UiRect>(std::string("/Player/PlayCanvas/") + name)->ScreenRect();
        };
        auto shown = [&](const char* name) {
            return cat.house.Find<engine::UiImage>(std::string("/Player/PlayCanvas/") + name)->IsEnabled();
        };
        int seen[2] = {0, 0};
        for (const char* target : targets) {
            const engine::Node& node = *cat.house.Find(target);
            for (const Pose& pose : PosesAround(cat, game::CatSight::WorldBounds(node).Center())) {
                cat.Look(pose.x, pose.z, pose.target);
                cat.Scan();
                cat.house.Step(1);
                for (int o = 0; o < 2; ++o) {
                    if (!shown(overlays[o])) continue;
                    ++seen[o];
                    for (const char* control : controls) {
                        EXPECT_FALSE(engine::Overlaps(rect(overlays[o]), rect(control)))
                            << screen.x << "x" << screen.y << ", " << target << " from " << pose.x << ", "
                            << pose.z << ": " << overlays[o] << " over " << control;
                    }
                }
            }
        }
        // Both were shown, or the sweep tested nothing.
        EXPECT_GT(seen[0], 20) << screen.x << "x" << screen.y;
        EXPECT_GT(seen[1], 2) << screen.x << "x" << screen.y;
    }
}

// The pan is on top of the stove, over the eyes of a cat on the floor; the gas is lit at the knob on the
// stove's front. From the floor the prompt offers the knob; a cat that jumps onto the counter beside the
// stove, under its own controller and the house's physics, has the pan in view and in sight by the prompt's
// own rule.
TEST(PromptInHouse, TheGasIsOfferedFromTheFloorAndThePanFromTheCounterTheCatJumpsOnto) {
    constexpr const char* kKnob = "/House/Kitchen/Stove/GasKnob";
    constexpr const char* kPan = "/House/Kitchen/Stove/Pan";
    CatInHouse cat;
    ASSERT_TRUE(cat.house.loaded);
    const Vec3 knob = cat.house.Position(kKnob);
    for (const Pose& pose : {Pose{-4.2f, 2.7f, knob}, Pose{-3.6f, 2.9f, knob}, Pose{-4.5f, 2.4f, knob}}) {
        cat.Look(pose.x, pose.z, pose.target);
        const game::CatSight sight(*engine::Camera::Main());
        EXPECT_TRUE(sight.Sees(*cat.house.Find(kKnob)))
            << "the knob is hidden from " << pose.x << ", " << pose.z;
        cat.Scan();
        EXPECT_TRUE(cat.Shown());
        EXPECT_EQ(cat.StandsFor(), kKnob) << "from " << pose.x << ", " << pose.z;
    }

    cat.Look(-3.5f, 2.95f, {-3.5f, 0.6f, 3.9f});  // on the floor before the long counter, facing it
    auto* input = cat.Cat().GetComponent<game::TovrinInputs>();
    cat.house.Seconds(0.3f);  // settled on the floor
    input->move = {0.0f, 1.0f};
    input->jump = true;  // the controller takes the press and clears it
    cat.house.Seconds(0.7f);
    input->move = {0.0f, 0.0f};
    cat.house.Seconds(0.5f);
    const Vec3 feet = cat.Cat().GetTransform().Position();
    ASSERT_NEAR(feet.y, 0.87f, 0.05f) << "the jump did not land on the counter top";
    ASSERT_GT(feet.z, 3.4f);

    // On the counter it turns to the stove beside it.
    cat.LookFrom(feet, cat.house.Position(kPan));
    const game::CatSight sight(*engine::Camera::Main());
    EXPECT_TRUE(sight.Sees(*cat.house.Find(kPan))) << "the pan is hidden from the counter";
    EXPECT_LT(glm::distance(cat.Eyes(), cat.house.Position(kPan)), 3.0f) << "the pan is out of reach";
}
