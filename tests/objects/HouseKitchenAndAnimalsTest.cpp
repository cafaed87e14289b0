// SPDX-License-Identifier: MIT
// The kitchen, the animals and the litter box where the house puts them, acted on as the cat acts on them.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/audio/AudioSource.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEmitter.h"
#include "game/objects/Aquarium.h"
#include "game/objects/FridgeDoor.h"
#include "game/objects/GasFlame.h"
#include "game/objects/Hamster.h"
#include "game/objects/Pan.h"
#include "game/objects/Sausage.h"
#include "game/objects/Sausages.h"
#include "game/player/CatPlayer.h"
#include "game/player/FirstPersonController.h"
#include "tests/objects/SandboxHouse.h"

using engine::Vec3;
using objects_test::SandboxHouse;

namespace {

// Puts a fresh SandboxHouse through one piece of mischief per test: an object is acted on by its
// scene path, simulated time passes through Step or Seconds, and the result is read back from
// components, positions, the granny's recorded calls and the analytics lines. An object whose
// activated is false is on offer to the cat; true takes it off offer. Recorded calls and events
// add up over a test, so an expected count includes the acts before it, and the order of the acts
// matters.
constexpr const char* kBurner = "/House/Kitchen/Stove/GasKnob";
constexpr const char* kPan = "/House/Kitchen/Stove/Pan";
constexpr const char* kAquarium = "/House/LivingRoom/Aquarium";
constexpr const char* kFridgeDoor = "/House/Kitchen/Fridge/Door";
constexpr const char* kSausages = "/House/Kitchen/Sausages";
constexpr const char* kHamster = "/House/LivingRoom/Hamster/Body";
constexpr const char* kLitterBox = "/House/Bedroom/LitterBox";

// Compares whole colours as points: 0 means equal in every channel, and a smaller result means a
// closer match.
float Distance(engine::Color a, engine::Color b) { return glm::length(a - b); }

// Follows one fish from the tank to the meal. The steps build on each other: the pan comes on
// offer once the burner is lit and the cat carries a fish, and it comes on offer again when the
// fish is done.
TEST(HouseKitchen, TheFlameLightsAndTheAquariumsFishFriesGoldenInFiveSecondsAndIsEaten) {
    SandboxHouse house;
    ASSERT_TRUE(house.loaded);
    house.Seconds(0.2f);
    auto& pan = *house.Find<game::Pan>(kPan);
    game::CatPlayer& cat = *game::CatPlayer::Instance;

    ASSERT_TRUE(house.Act(kBurner));
    house.Step();
    EXPECT_TRUE(house.Find<game::GasFlame>(kBurner)->activated);
    EXPECT_TRUE(house.Find<engine::ParticleEmitter>(std::string(kBurner) + "/Flame")->IsPlaying());
    EXPECT_TRUE(pan.activated) << "an empty pan is not on offer while the cat carries nothing";

    ASSERT_TRUE(house.Act(kAquarium));
    house.Step();
    ASSERT_TRUE(cat.withFish);
    engine::Node* fish = cat.catchedFish.Get();
    ASSERT_NE(fish, nullptr);
    EXPECT_NE(fish->Tag(), "FishBlow");
    // One catch is reported as two analytics events, hence 2 here and 6 for three catches in the
    // pufferfish test.
    EXPECT_EQ(house.ObjectEvents("Fish"), 2);
    EXPECT_TRUE(house.Find<game::Aquarium>(kAquarium)->activated) << "no second fish while one is carried";
    EXPECT_FALSE(pan.activated) << "the lit pan is on offer to the cat with a fish";

    ASSERT_TRUE(house.Act(kPan));
    house.Step();
    EXPECT_EQ(pan.fish.Get(), fish);
    EXPECT_FALSE(cat.withFish);
    EXPECT_LT(glm::length(fish->GetTransform().Position() - house.Position(kPan)), 1e-3f) << "it lies in the pan";
    // A reference, so later reads of skin show the colour as the pan changes it; raw below is a
    // copy and keeps the colour from the start of the frying.
    engine::Material& skin = *fish->GetComponentInChildren<engine::MeshRenderer>(true)->GetMaterial();
    const engine::Color raw = skin.color;
    house.Seconds(2.5f);
    EXPECT_FALSE(pan.cooked);
    EXPECT_TRUE(pan.activated) << "a frying fish is not on offer";
    // Halfway through, the colour must be nearer to golden than raw was, yet still more than 0.05
    // away. Together the two checks rule out a fish that stays raw until the end and one that
    // turns golden at once.
    const float halfway = Distance(skin.color, pan.fryedFishColor);
    EXPECT_GT(halfway, 0.05f);
    EXPECT_LT(halfway, Distance(raw, pan.fryedFishColor));
    // 2.5 s and 2.6 s make 5.1 s, just past the five seconds that frying takes.
    house.Seconds(2.6f);
    EXPECT_TRUE(pan.cooked);
    EXPECT_FALSE(pan.activated);
    EXPECT_LT(Distance(skin.color, pan.fryedFishColor), 1e-3f);
    EXPECT_LT(Distance(skin.emissionColor, pan.fryedFishEmissionColor), 1e-3f);
    EXPECT_GT(pan.fryedFishEmissionColor.r, 0.2f) << "a fried fish glows";

    ASSERT_TRUE(house.Act(kPan));
    house.Step();
    EXPECT_EQ(pan.fish.Get(), nullptr);
    EXPECT_FALSE(pan.cooked);
    // The count covers the whole test, so 1 also shows that lighting, catching and frying did not
    // make this call; eating did.
    EXPECT_EQ(house.granny->Count("ForceCheckForCat"), 1);
    EXPECT_FALSE(house.Find<game::Aquarium>(kAquarium)->activated) << "the aquarium offers the next fish";
}

// The dot product of two unit directions is 1 only when they point the same way, so the door's
// angle is checked without reading its rotation.
TEST(HouseKitchen, TheFridgeDoorSwingsOpenAndShut) {
    SandboxHouse house;
    ASSERT_TRUE(house.loaded);
    engine::Transform& door = house.Find(kFridgeDoor)->GetTransform();
    EXPECT_NEAR(glm::dot(door.Forward(), engine::kForward), 1.0f, 1e-4f) << "closed, world yaw 0";
    ASSERT_TRUE(house.Act(kFridgeDoor));
    house.Seconds(0.6f);
    EXPECT_TRUE(house.Find<game::FridgeDoor>(kFridgeDoor)->opened);
    // The forward direction for a yaw of 170 degrees is (sin 170, 0, cos 170), about (0.17, 0,
    // -0.98): the open door faces almost backwards.
    const Vec3 open{std::sin(glm::radians(170.0f)), 0.0f, std::cos(glm::radians(170.0f))};
    EXPECT_NEAR(glm::dot(door.Forward(), open), 1.0f, 1e-3f);
    ASSERT_TRUE(house.Act(kFridgeDoor));
    house.Seconds(0.6f);
    EXPECT_FALSE(house.Find<game::FridgeDoor>(kFridgeDoor)->opened);
    EXPECT_NEAR(glm::dot(door.Forward(), engine::kForward), 1.0f, 1e-3f);
    EXPECT_FALSE(house.Find<game::FridgeDoor>(kFridgeDoor)->activated);
}

// The bunch gates its sausages: acting on a single one has no effect until the bunch has been
// knocked down. The granny's count then goes 1 for the fall, 2 and 3 for the two sausages eaten.
TEST(HouseKitchen, TheSausagesHangUntilKnockedDownThenAreEatenOneByOne) {
    SandboxHouse house;
    ASSERT_TRUE(house.loaded);
    house.Seconds(0.5f);
    const std::string first = std::string(kSausages) + "/Sausage1";
    const std::string second = std::string(kSausages) + "/Sausage2";
    // Taken after half a second of settling, so that the later height checks measure the fall and
    // not the first movements of the physics.
    const float hanging = house.Position(first).y;

    // The act itself goes through, so the assertion holds; what must not happen is any effect on
    // the sausage or a call to the granny.
    ASSERT_TRUE(house.Act(first));
    house.Seconds(0.5f);
    EXPECT_TRUE(house.Find(first)->IsActiveSelf()) << "a hanging sausage cannot be eaten";
    EXPECT_NEAR(house.Position(first).y, hanging, 1e-3f);
    EXPECT_TRUE(house.granny->calls.empty());

    ASSERT_TRUE(house.Act(kSausages));
    // Long enough for the three sausages to fall and lose their speed, which the loop checks for
    // each of them.
    house.Seconds(3.0f);
    for (int i = 1; i <= 3; ++i) {
        const std::string path = std::string(kSausages) + "/Sausage" + std::to_string(i);
        EXPECT_LT(house.Position(path).y, hanging - 0.3f) << path << " fell";
        EXPECT_GT(house.Position(path).z, 0.1f) << path << " fell into the kitchen, not through the wall";
        EXPECT_LT(glm::length(house.Find<engine::RigidBody>(path)->Velocity()), 0.05f) << path << " came to rest";
    }
    EXPECT_EQ(house.ObjectEvents("Sausages"), 2);
    EXPECT_EQ(house.granny->Count("ForceCheckForCat"), 1);

    ASSERT_TRUE(house.Act(first));
    house.Step();
    EXPECT_FALSE(house.Find(first)->IsActiveSelf());
    EXPECT_TRUE(house.Find(second)->IsActiveSelf());
    EXPECT_EQ(house.granny->Count("ForceCheckForCat"), 2);
    ASSERT_TRUE(house.Act(second));
    house.Step();
    EXPECT_FALSE(house.Find(second)->IsActiveSelf());
    EXPECT_EQ(house.granny->Count("ForceCheckForCat"), 3);
}

// Acts on the aquarium once more than there are fish to catch. The fourth act must neither hand
// over the pufferfish nor report anything.
TEST(HouseAnimals, TheAquariumKeepsThePufferfish) {
    SandboxHouse house;
    ASSERT_TRUE(house.loaded);
    house.Step();
    game::CatPlayer& cat = *game::CatPlayer::Instance;
    std::vector<std::string> caught;
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(house.Act(kAquarium));
        house.Step();
        if (engine::Node* fish = cat.catchedFish.Get()) {
            // A name is added only when it differs from the last one, so an act that leaves the
            // same fish with the cat adds no second entry.
            if (caught.empty() || caught.back() != fish->Name()) caught.push_back(fish->Name());
        }
    }
    EXPECT_EQ(caught, (std::vector<std::string>{"Goldfish", "BlueFish", "GreenFish"}));
    EXPECT_NE(house.Find("/House/LivingRoom/Aquarium/Water/Pufferfish"), nullptr);
    // Three catches at two events each; a reported fourth would make 8.
    EXPECT_EQ(house.ObjectEvents("Fish"), 6);
}

// Checks the hamster in three states: resting, walking and kicked. The times are cumulative, so
// the walking checks happen 4 s after the start.
TEST(HouseAnimals, TheHamsterWalksItsCircuitAndAKickSendsItFlyingAwayFromTheCat) {
    SandboxHouse house;
    ASSERT_TRUE(house.loaded);
    auto& hamster = *house.Find<game::Hamster>(kHamster);
    const Vec3 point1 = house.Position("/House/HamsterCircuit/Point1");
    house.Seconds(1.0f);
    EXPECT_EQ(hamster.currentTargetIndex, 0);
    EXPECT_FALSE(hamster.isMoving) << "resting at its first point";
    house.Seconds(3.0f);
    EXPECT_EQ(hamster.currentTargetIndex, 1);
    EXPECT_TRUE(hamster.isMoving);
    const Vec3 walking = house.Position(kHamster);
    EXPECT_GT(walking.x, 1.3f) << "on its way to the next point";
    EXPECT_LT(walking.x, point1.x);
    EXPECT_NEAR(walking.y, 0.0f, 0.02f);
    // The visible hamster follows the body and faces its way.
    EXPECT_LT(glm::length(house.Position("/House/LivingRoom/Hamster/Model") - walking), 0.05f);
    // More than 0.9 along x means that the model faces within about 26 degrees of the x axis, the
    // direction it walks in.
    EXPECT_GT(house.Find("/House/LivingRoom/Hamster/Model")->GetTransform().Forward().x, 0.9f);

    const Vec3 cat = game::FirstPersonController::Instance->GetTransform().Position();
    // Worked out before the act, because the kick moves the hamster and the direction has to be
    // the one at the moment of the kick.
    Vec3 away = walking - cat;
    ASSERT_TRUE(house.Act(kHamster));
    house.Step(2);
    EXPECT_TRUE(hamster.wasKicked);
    // Both vectors are normalized, so 0.8 allows about 37 degrees between the flight and the line
    // from the cat, which leaves room for lift and contact with the floor.
    EXPECT_GT(glm::dot(glm::normalize(house.Find<engine::RigidBody>(kHamster)->Velocity()), glm::normalize(away)),
              0.8f);
    house.Seconds(8.0f);
    EXPECT_FALSE(hamster.wasKicked) << "it came to rest";
    // The index was 1 before the kick. A lower value would mean that the circuit had started over;
    // a higher one is fine, as 8 s may take it past that point.
    EXPECT_GE(hamster.currentTargetIndex, 1) << "and walked on to where it was heading";
    EXPECT_LT(house.Position(kHamster).y, 0.05f);
}

// The second push is made without resetting anything, to show that the box gives the full mischief
// again.
TEST(HouseLitterBox, EachPushSpraysLitterSoundsAndCallsTheGranny) {
    SandboxHouse house;
    ASSERT_TRUE(house.loaded);
    house.Seconds(0.5f);
    const Vec3 start = house.Position(kLitterBox);
    ASSERT_TRUE(house.Act(kLitterBox));
    house.Step();
    EXPECT_TRUE(house.Find<engine::ParticleEmitter>(std::string(kLitterBox) + "/Litter")->IsPlaying());
    EXPECT_TRUE(house.Find<engine::AudioSource>(kLitterBox)->IsPlaying());
    house.Seconds(2.0f);
    const Vec3 pushed = house.Position(kLitterBox);
    EXPECT_GT(pushed.z, start.z + 0.1f) << "pushed away from the wall";
    EXPECT_NEAR(pushed.y, start.y, 0.02f) << "and back on the floor";
    EXPECT_EQ(house.granny->Count("CallGranny"), 1);

    ASSERT_TRUE(house.Act(kLitterBox));
    house.Seconds(0.5f);
    EXPECT_EQ(house.granny->Count("CallGranny"), 2);
    int primary = 0, secondary = 0;
    // Other lines may be recorded as well, so exact matches are counted: a comparison adds 1 when
    // the whole line is equal and 0 otherwise. Two pushes give 2 under either key.
    for (const std::string& line : house.analytics.lines) {
        primary += line == "1 custom ActionObject LitterBox=LitterBox";
        secondary += line == "2 event ActionObject CatLitterBox=CatLitterBox";
    }
    EXPECT_EQ(primary, 2);
    EXPECT_EQ(secondary, 2);
}

}  // namespace
