// SPDX-License-Identifier: MIT
// The falling and breaking objects where the house puts them: acted on once, each does its mischief under
// real physics, and an untouched house stays as it was built.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <glm/geometric.hpp>
#include <map>

#include "engine/audio/AudioSource.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Model.h"
#include "engine/render/ParticleEmitter.h"
#include "game/objects/ActionObject.h"
#include "game/objects/Chandelier.h"
#include "game/objects/FishMotion.h"
#include "game/objects/FlowerPot.h"
#include "game/objects/LampAction.h"
#include "game/objects/Radio.h"
#include "game/objects/TV.h"
#include "tests/objects/SandboxHouse.h"

using engine::Vec3;
using objects_test::SandboxHouse;

namespace {

constexpr const char* kPot = "/House/LivingRoom/FlowerPot";
constexpr const char* kLamp = "/House/LivingRoom/FloorLamp";
constexpr const char* kTV = "/House/LivingRoom/TV";
// The path leads to the part that falls, not to the chandelier node above it. In the house the
// action component is found on this same node.
constexpr const char* kChandelier = "/House/LivingRoom/Chandelier/Body";

// Where everything the cat can move stands: every body and every action object under /House, but the
// hamster, which walks its circuit, and the fish, which swim.
std::map<std::string, Vec3> Placement(SandboxHouse& house) {
    // Positions are keyed by node path, so a node with both a body and an action object is written
    // twice with the same value and takes one entry. Comparing two such maps then shows which node
    // moved.
    const engine::Node& hamster = *house.Find("/House/LivingRoom/Hamster");
    std::map<std::string, Vec3> placed;
    auto add = [&](engine::Component* component) {
        engine::Node& node = component->GetNode();
        if (node.IsDescendantOf(hamster) || node.GetComponentInParent<game::FishMotion>()) return;
        if (!node.IsDescendantOf(*house.Find("/House"))) return;
        placed[node.Path()] = node.GetTransform().Position();
    };
    for (auto* body : house.GetScene().FindAll<engine::RigidBody>()) add(body);
    for (auto* object : house.GetScene().FindAll<game::ActionObject>()) add(object);
    return placed;
}

// The sounds under /House that are playing, but the radio's calm track.
std::vector<std::string> SoundsPlaying(SandboxHouse& house) {
    // The radio must exist by the time this runs, as its calm track is the one sound an untouched
    // house may play.
    std::vector<std::string> playing;
    for (auto* source : house.GetScene().FindAll<engine::AudioSource>()) {
        if (!source->IsPlaying() || source == game::Radio::Instance->casual.Get()) continue;
        playing.push_back(source->GetNode().Path());
    }
    return playing;
}

// A snapshot of all placements after the first step is compared with one taken ten seconds later.
// In between, the sounds are sampled after each second, and at the end the calls, events and
// starting states are checked.
TEST(UntouchedHouse, NothingFallsBreaksSoundsOrCallsTheGrannyInTenSeconds) {
    SandboxHouse house;
    // The first error is read just when the list is not empty: a message after an assertion is
    // evaluated only if it fails. The sound and call checks below index their lists the same way.
    ASSERT_TRUE(house.errors.empty()) << house.errors[0];
    ASSERT_TRUE(house.loaded);
    ASSERT_NE(house.granny, nullptr);
    house.Step();
    const auto before = Placement(house);
    // Guards against an empty or nearly empty snapshot, with which the comparison below would pass
    // without checking anything.
    EXPECT_GE(before.size(), 12u);
    for (int second = 0; second < 10; ++second) {
        house.Seconds(1.0f);
        EXPECT_TRUE(SoundsPlaying(house).empty()) << SoundsPlaying(house)[0] << " at " << second << " s";
    }

    EXPECT_TRUE(house.granny->calls.empty()) << house.granny->calls[0];
    EXPECT_EQ(house.AnyObjectEvents(), 0);
    for (const auto& [path, position] : Placement(house)) {
        // Stops at a path that was not in the first snapshot, since looking it up on the next line
        // would throw.
        ASSERT_TRUE(before.count(path)) << path;
        EXPECT_LT(glm::length(position - before.at(path)), 0.002f) << path << " moved by itself";
    }
    for (auto* object : house.GetScene().FindAll<game::ActionObject>()) {
        // The pan and the aquarium follow the cat's fish each frame; all else waits to be acted on.
        const std::string& type = object->GetNode().Path();
        // Despite its name, the string holds the node's path, and the two exceptions are found by
        // parts of that path.
        if (type.find("Stove/Pan") != std::string::npos || type.find("Aquarium") != std::string::npos)
            continue;
        EXPECT_FALSE(object->activated) << type;
    }
    // The states that the falls below are expected to change: whole pot, hidden broken screen, and
    // lamp, set and chandelier still held in place.
    EXPECT_FALSE(house.Find<engine::ParticleEmitter>("/House/Kitchen/Stove/GasKnob/Flame")->IsPlaying());
    EXPECT_TRUE(house.Find(std::string(kPot) + "/Pot")->IsActiveSelf());
    EXPECT_FALSE(house.Find(std::string(kTV) + "/BrokenScreen")->IsActiveSelf());
    EXPECT_TRUE(house.Find<engine::RigidBody>(kLamp)->IsKinematic());
    EXPECT_TRUE(house.Find<engine::RigidBody>(kTV)->IsKinematic());
    EXPECT_TRUE(house.Find<engine::RigidBody>(kChandelier)->IsKinematic());
}

// One falling object of the house: the node acted on, its event key, and what its mischief looks like.
struct Fall {
    const char* name;
    const char* path;
    const char* eventKey;
    float minDrop;  // how far its node comes down
    // Runs after the fall with the position from before the act, so it can judge how far and which
    // way the object went.
    std::function<void(SandboxHouse&, Vec3 start)> looks;
};

// The test framework finds this by its name and prints the case with it; otherwise a failure would
// show the struct as raw bytes.
void PrintTo(const Fall& fall, std::ostream* out) {
    *out << fall.name;
}

// Each entry pairs the act with its own checks. An ASSERT inside one of these functions leaves
// that function alone, so the shared checks on reports and calls still run after it.
const Fall kFalls[] = {
    {"Pot", kPot, "FlowerPot", 0.95f,
     [](SandboxHouse& house, Vec3 start) {
         const Vec3 now = house.Position(kPot);
         EXPECT_TRUE(house.Find<game::FlowerPot>(kPot)->broke);
         EXPECT_NEAR(now.y, 0.0f, 0.03f) << "the pot lies on the floor";
         EXPECT_LT(now.z, start.z - 0.5f) << "pushed off the bookcase into the room";
         EXPECT_FALSE(house.Find(std::string(kPot) + "/Pot")->IsActiveSelf());
         EXPECT_TRUE(house.Find(std::string(kPot) + "/Shards")->IsActiveInHierarchy());
         // The shards and the spilled soil lie flat where the pot broke, on the floor, neither over it nor
         // in it, and spread wide enough to be seen from the cat's eyes.
         const engine::Node& mess = *house.Find(std::string(kPot) + "/Shards");
         EXPECT_GT(mess.GetTransform().Up().y, 0.95f);
         // The bounds start inside out, so the first vertex sets both. If the mess had no vertices
         // they would stay that way, and the checks on floor and spread would fail.
         Vec3 lo{1e6f};
         Vec3 hi{-1e6f};
         for (const engine::MeshRenderer* part : mess.GetComponentsInChildren<engine::MeshRenderer>()) {
             ASSERT_TRUE(part->model);
             const engine::Mat4& toWorld = part->GetTransform().LocalToWorld();
             for (std::size_t m = 0; m < part->model->submeshes.size(); ++m) {
                 // The vertices are taken after morphing and moved into world space, so the bounds
                 // are those of the mess as it is shown and not of its unmorphed mesh.
                 for (const Vec3& p : part->MorphedMesh(static_cast<int>(m)).positions) {
                     const Vec3 at = Vec3(toWorld * engine::Vec4(p, 1.0f));
                     lo = glm::min(lo, at);
                     hi = glm::max(hi, at);
                 }
             }
         }
         EXPECT_NEAR(lo.y, 0.0f, 0.01f) << "the mess rests on the floor";
         // The narrower of the two sides has to pass: a streak of 0.9 by 0.3 counts as 0.3 and
         // fails.
         EXPECT_GT(std::min(hi.x - lo.x, hi.z - lo.z), 0.45f) << "the mess spreads round where the pot broke";
         EXPECT_EQ(house.granny->Count("CallGranny"), 1);
     }},
    {"Lamp", kLamp, "LampAction", 0.4f,
     [](SandboxHouse& house, Vec3 start) {
         const engine::Transform& lamp = house.Find(kLamp)->GetTransform();
         EXPECT_TRUE(house.Find<game::LampAction>(kLamp)->activated);
         // An up axis with a height below 0.3 is more than about 72 degrees from vertical, so a
         // lamp merely leaning a little does not pass.
         EXPECT_LT(lamp.Up().y, 0.3f) << "the lamp lies on the floor";
         EXPECT_LT(lamp.Position().x, start.x - 0.6f) << "thrown into the room";
         EXPECT_EQ(house.granny->Count("CallGranny"), 1);
     }},
    {"TV", kTV, "TV", 0.35f,
     [](SandboxHouse& house, Vec3 start) {
         const engine::Transform& tv = house.Find(kTV)->GetTransform();
         EXPECT_TRUE(house.Find<game::TV>(kTV)->isCollided);
         // The stand's top spans x 0.06..0.48 and z -1.05..0.05; the set lies on the floor beside it.
         const Vec3 at = tv.Position();
         // Each side gets a margin of 0.1, so the set's centre must lie past x 0.58, z -1.15 or z
         // 0.15. Leaving on the side of low x is not accepted.
         EXPECT_TRUE(at.x > 0.48f + 0.1f || at.z < -1.05f - 0.1f || at.z > 0.05f + 0.1f)
             << "still over the stand at (" << at.x << ", " << at.z << ")";
         EXPECT_LT(at.y, 0.45f) << "not down on the floor";
         EXPECT_LT(glm::distance(at, start), 2.5f) << "flew out of sight";
         EXPECT_TRUE(house.Find(std::string(kTV) + "/BrokenScreen")->IsActiveSelf());
         EXPECT_TRUE(
             house.Find<engine::ParticleEmitter>(std::string(kTV) + "/BrokenScreen/Sparks")->IsPlaying());
         EXPECT_TRUE(house.Find(std::string(kTV) + "/Model")->IsActiveSelf());
         EXPECT_EQ(house.granny->Count("CallGranny"), 1);
     }},
    {"Chandelier", kChandelier, "Chandelier", 1.6f,
     [](SandboxHouse& house, Vec3 start) {
         EXPECT_TRUE(house.Find<game::Chandelier>(kChandelier)->activated);
         EXPECT_LT(house.Position(kChandelier).y, 0.55f) << "the chandelier lies on the floor";
         // The start point is given the present height, so the heights cancel and just the
         // sideways drift is measured.
         EXPECT_LT(
             glm::length(house.Position(kChandelier) - Vec3{start.x, house.Position(kChandelier).y, start.z}),
             0.6f)
             << "it came down under its chain";
         EXPECT_NEAR(house.Position("/House/LivingRoom/Chandelier/Chain").y, 2.5f, 1e-4f)
             << "the chain stays up";
         // At least one and not exactly one, because the chandelier calls her again when it
         // bounces.
         EXPECT_GE(house.granny->Count("CallGranny"), 1);
     }},
};

class HouseFall : public ::testing::TestWithParam<Fall> {};

// The steps shared by all falls: let the house settle, note the start, act once, and give the
// object four seconds to come down. The object's own checks run between the check on its drop and
// those on reports and calls.
TEST_P(HouseFall, ActedOnOnceItFallsAndIsHeardReportedAndCalled) {
    const Fall& fall = GetParam();
    SandboxHouse house;
    ASSERT_TRUE(house.loaded);
    house.Seconds(0.5f);
    const Vec3 start = house.Position(fall.path);
    ASSERT_TRUE(house.Act(fall.path));
    house.Seconds(4.0f);

    EXPECT_LT(house.Position(fall.path).y, start.y - fall.minDrop);
    fall.looks(house, start);
    EXPECT_EQ(house.ObjectEvents(fall.eventKey), 2) << "one line for each analytics service";
    // The total over all objects equals that of the one acted on, so nothing it struck on the way
    // reported an event of its own.
    EXPECT_EQ(house.AnyObjectEvents(), 2);
    // Looks for the name at the very start of the recorded call, whatever follows it. Any other
    // kind of call to her fails here.
    for (const std::string& call : house.granny->calls) EXPECT_EQ(call.rfind("CallGranny", 0), 0u) << call;
}

INSTANTIATE_TEST_SUITE_P(LivingRoom, HouseFall, ::testing::ValuesIn(kFalls),
                         [](const ::testing::TestParamInfo<Fall>& param) {
                             // Names each test after its object instead of a number. The framework
                             // needs these names to be unique and made of letters, digits or
                             // underscores.
                             return std::string(param.param.name);
                         });

// The chandelier's fall is a crash: it does not stand on the rug as it hung, its crystals and candle holders
// break off and lie about it on the floor, and there they stay.
TEST(ChandelierCrash, ItLandsTippedInPiecesAndTheMessStays) {
    SandboxHouse house;
    ASSERT_TRUE(house.loaded);
    house.Seconds(0.5f);
    const Vec3 hung = house.Position(kChandelier);
    ASSERT_TRUE(house.Act(kChandelier));
    house.Seconds(4.0f);

    const engine::Transform& body = house.Find(kChandelier)->GetTransform();
    // The height of the up axis is the cosine of the tilt, and 0.94 is that of 20 degrees.
    EXPECT_LT(body.Up().y, 0.94f) << "it landed upright, tipped less than 20 degrees";
    EXPECT_GE(house.Find<engine::AudioSource>(kChandelier)->PlayCount(), 1);
    // Whatever is left under Pieces has not broken off. The failure does not end the test, so all
    // such pieces are named.
    for (engine::Node* still : house.Find(std::string(kChandelier) + "/Pieces")->Children()) {
        ADD_FAILURE() << still->Name() << " still hangs on the fallen chandelier";
    }
    std::vector<std::string> names;
    for (int i = 0; i < 6; ++i) names.push_back("Crystal" + std::to_string(i));
    for (int i = 0; i < 3; ++i) names.push_back("Candle" + std::to_string(i));
    std::map<std::string, Vec3> mess;
    int scattered = 0;
    for (const std::string& name : names) {
        // Pieces that have broken off are looked up directly under the chandelier node, beside the
        // fallen body and no longer within it.
        const std::string path = "/House/LivingRoom/Chandelier/" + name;
        engine::Node* piece = house.Find(path);
        ASSERT_NE(piece, nullptr) << path << " did not break off";
        const Vec3 at = piece->GetTransform().Position();
        EXPECT_LT(at.y, 0.2f) << path << " did not come down (it may lean on the fallen chandelier)";
        EXPECT_LT(glm::length(Vec3{at.x - hung.x, 0.0f, at.z - hung.z}), 2.0f)
            << path << " flew out of sight";
        // The comparison counts as 0 or 1. Distance is measured along the floor from where the
        // body lies now, not from where it hung, and five of the nine pieces must be farther than
        // 0.35.
        scattered += glm::length(Vec3{at.x - body.Position().x, 0.0f, at.z - body.Position().z}) > 0.35f;
        mess[path] = at;
    }
    EXPECT_GE(scattered, 5) << "the pieces lie in a heap under the chandelier";

    // Six more seconds show that the pieces neither vanish nor creep: each path must still be
    // found, within 0.02 of where it lay.
    house.Seconds(6.0f);
    for (const auto& [path, at] : mess) {
        EXPECT_LT(glm::distance(house.Position(path), at), 0.02f) << path << " did not stay where it fell";
    }
}

TEST(HouseFallSounds, EachPieceIsHeardWhenItLands) {
    SandboxHouse house;
    ASSERT_TRUE(house.loaded);
    house.Seconds(0.5f);
    // All three are set off in the same house, so their sounds may overlap; each is told apart by
    // its own source.
    for (const char* path : {kPot, kLamp, kChandelier}) ASSERT_TRUE(house.Act(path));
    bool smash = false, lampCrash = false, chandelierCrash = false;
    for (int frame = 0; frame < 240; ++frame) {
        house.Step();
        // Checked after each frame and remembered, as the three land at different times and a
        // sound may be over before the loop ends.
        smash |= house.Find<engine::AudioSource>(kPot)->IsPlaying();
        lampCrash |= house.Find<engine::AudioSource>(kLamp)->IsPlaying();
        chandelierCrash |= house.Find<engine::AudioSource>(kChandelier)->IsPlaying();
    }
    EXPECT_TRUE(smash);
    EXPECT_TRUE(lampCrash);
    EXPECT_TRUE(chandelierCrash);
    const float pitch = house.Find<engine::AudioSource>(kPot)->pitch;
    EXPECT_GE(pitch, 0.9f);
    EXPECT_LE(pitch, 1.1f);
}

}  // namespace
