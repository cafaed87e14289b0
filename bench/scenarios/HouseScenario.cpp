// SPDX-License-Identifier: MIT
#include "bench/scenarios/HouseScenario.h"

#include <cmath>
#include <string>

#include "bench/scenarios/Level.h"
#include "bench/scenarios/RayFan.h"
#include "bench/scenarios/SquareWalker.h"
#include "engine/physics/CharacterMover.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace scenarios {

using engine::Vec3;

namespace {

// Runs walkers, a character capsule and a fan of rays through the furnished house, then turns
// their counters into checks. Build keeps pointers to the components it adds, AtWindowStart
// records where their counters stand, and Finish takes the differences. Speeds, ungrounded moves
// and the capsule's height range thus cover the window only, while rays, corners and arrivals are
// judged against warmup and window together. The calls have to come in that order, since Finish
// indexes the distances stored at the window's start.
int CountAsleep(const std::vector<engine::RigidBody*>& bodies) {
    // CountAwake leaves out kinematic bodies as well, so they would be counted as asleep here.
    return static_cast<int>(bodies.size()) - CountAwake(bodies);
}

// The tolerance scales with the wanted speed: at 1.5 m/s it is 0.075, so 1.425 to 1.575 passes.
bool AtSpeed(double speed, double wanted) { return std::abs(speed - wanted) <= 0.05 * wanted; }

// Three decimals, for the reported values; the checks use the unrounded ones.
double Rounded(double value) { return std::round(value * 1000.0) / 1000.0; }

}  // namespace

void HouseScenario::Build(engine::Scene& scene) {
    ConfigureWorld(scene);
    // Kept as a member because Finish still needs the wall count, the props and the cube bodies.
    _layout = HouseLayout{};
    _layout.Build(scene);
    AddNavSettings(scene);
    _route = std::make_unique<WaypointLoop>(scene, HouseLayout::Waypoints());
    NavLevel::AddWalkers(scene, 3, kSpeed, *_route, _walkers);

    // The character: a 1.6 m capsule on the Ignore Raycast layer, so that its own rays pass through it.
    engine::Node& node = scene.CreateNode("Character");
    node.SetLayer(engine::Layers::kIgnoreRaycast);
    // Above the square's first corner. Half the height of 1.6 m is 0.8, so the capsule starts 1 cm
    // clear of the floor and drops onto it during the warmup.
    node.GetTransform().SetPosition({-1.5f, 0.81f, 1.5f});
    auto& mover = node.AddComponent<engine::CharacterMover>();
    mover.radius = 0.3f;
    mover.height = 1.6f;
    // A millimetre of skin, as a kinematic body's safe margin: a tick's fall of a few millimetres reaches the
    // floor, so the capsule stands on it every tick rather than hovering a skin above it every other one.
    mover.skinWidth = 0.001f;
    auto& walk = node.AddComponent<SquareWalker>();
    walk.corners = HouseLayout::Square();
    walk.speed = kSpeed;
    walk.gravity = kGravity;
    walk.reach = 0.1f;
    _character = &walk;
    auto& rays = node.AddComponent<RayFan>();
    // Finish multiplies the ticks by a literal 64, so a different count or number of layers has to
    // be changed there too.
    rays.count = 64;
    rays.length = 8.0f;
    rays.baseHeight = 0.6f;
    rays.layerHeight = 0.0f;
    rays.layers = 1;
    rays.turnPerTick = 0.02f;
    rays.turnFromTick = Warmup();
    // Casting begins with the first tick, not with the window, which is why Finish expects rays
    // for the warmup as well.
    rays.castFromTick = 0;
    rays.mask = engine::Layers::kDefaultRaycastMask;
    rays.triggers = engine::QueryTriggers::Ignore;
    _rays = &rays;
}

void HouseScenario::AtWindowStart(engine::Scene& /*scene*/) {
    _travelledAtStart = NavLevel::Travelled(_walkers);
    _characterAtStart = _character->travelled;
    _ungroundedAtStart = _character->ungroundedMoves;
    // Resetting the range drops the heights seen in the warmup, including the fall from the
    // starting position.
    _character->lowestY = 1e9f;
    _character->highestY = -1e9f;
    _cubesAsleepAtStart = CountAsleep(_layout.cubes);
}

void HouseScenario::Finish(engine::Scene& scene, int warmup, int window, ScenarioCheck& check) {
    const double seconds = window * static_cast<double>(kTickSeconds);
    const int ticks = warmup + window;
    const std::vector<float> travelled = NavLevel::Travelled(_walkers);
    nlohmann::ordered_json speeds = nlohmann::ordered_json::array();
    bool walkersAtSpeed = true;
    for (std::size_t i = 0; i < _walkers.size(); ++i) {
        // Needs a stored distance for each walker, so AtWindowStart must have run after Build.
        const double speed = (travelled[i] - _travelledAtStart[i]) / seconds;
        speeds.push_back(Rounded(speed));
        walkersAtSpeed = walkersAtSpeed && AtSpeed(speed, kSpeed);
    }
    const double characterSpeed = (_character->travelled - _characterAtStart) / seconds;
    const int arrivals = NavLevel::Arrivals(_walkers);
    const int failed = NavLevel::FailedPlans(_walkers);
    const int cubesAsleep = CountAsleep(_layout.cubes);
    const int ungrounded = _character->ungroundedMoves - _ungroundedAtStart;
    // Widened before the multiplication, so the product is 64-bit. With 240 warmup and 600 window
    // ticks it is 840 * 64 = 53760.
    const std::int64_t wantedRays = static_cast<std::int64_t>(ticks) * 64;
    // 3 arrivals and 4 corners over 840 ticks, in proportion for a shorter run.
    const int wantedArrivals = std::max(1, 3 * ticks / 840);
    // Integer division rounds down: 500 ticks want 4 * 500 / 840 = 2 corners, and 200 ticks give
    // 0, raised to 1.
    const int wantedCorners = std::max(1, 4 * ticks / 840);

    NavLevel::ReportMesh(scene, check);
    check.values["walls"] = _layout.walls;
    check.values["static_props"] = _layout.propCentres.size();
    check.values["cubes_asleep_at_window_start"] = _cubesAsleepAtStart;
    check.values["cubes_asleep_at_end"] = cubesAsleep;
    check.values["rays_cast"] = _rays->cast;
    check.values["rays_hit"] = _rays->hits;
    check.values["path_queries"] = _route->PathQueries();
    check.values["arrivals"] = arrivals;
    check.values["agent_speeds"] = speeds;
    check.values["capsule_speed"] = Rounded(characterSpeed);
    check.values["capsule_corners"] = _character->cornersReached;
    check.values["capsule_ungrounded_moves"] = ungrounded;
    check.values["capsule_y"] = {Rounded(_character->lowestY), Rounded(_character->highestY)};

    // The number follows from the wall table in HouseLayout::MakePlan and has to change with it.
    check.Expect(_layout.walls == 22, std::to_string(_layout.walls) + " wall pieces, expected 22");
    // The warmup must be long enough for the cubes to finish their short drop and fall asleep.
    check.Expect(_cubesAsleepAtStart == 30, std::to_string(_cubesAsleepAtStart) + " of 30 cubes asleep at tick " +
                                                std::to_string(warmup));
    // Checked a second time, so a cube that is awake after the window, for instance because
    // something pushed it, fails the run.
    check.Expect(cubesAsleep == 30, std::to_string(cubesAsleep) + " of 30 cubes asleep at the end");
    check.Expect(_rays->cast == wantedRays,
                 std::to_string(_rays->cast) + " rays cast, expected " + std::to_string(wantedRays));
    check.Expect(failed == 0, std::to_string(failed) + " walker paths were not found");
    check.Expect(walkersAtSpeed, "a walker was off its speed of 1.5 m/s by more than 5 %");
    check.Expect(AtSpeed(characterSpeed, kSpeed), "the capsule walked at " + std::to_string(characterSpeed) + " m/s");
    check.Expect(arrivals >= wantedArrivals,
                 std::to_string(arrivals) + " arrivals, expected at least " + std::to_string(wantedArrivals));
    check.Expect(_character->cornersReached >= wantedCorners, std::to_string(_character->cornersReached) +
                                                                  " capsule corners, expected at least " +
                                                                  std::to_string(wantedCorners));
    // On the floor: grounded after every measured move, its centre at half its height above the floor.
    check.Expect(ungrounded == 0, "the capsule left the ground " + std::to_string(ungrounded) + " times");
    // A capsule resting on the floor has its centre near 0.8 m. The bounds leave 0.05 m below that
    // and 0.1 m above, so sinking in or climbing onto something is noticed.
    check.Expect(_character->lowestY > 0.75f && _character->highestY < 0.9f, "the capsule's height left 0.75 .. 0.9 m");
}

}  // namespace scenarios
