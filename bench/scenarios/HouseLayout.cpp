// SPDX-License-Identifier: MIT
#include "bench/scenarios/HouseLayout.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "bench/scenarios/Lcg.h"
#include "bench/scenarios/Level.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Scene.h"

namespace scenarios {

using engine::Vec3;

namespace {

// A wall's centre line: along x at z = `at` (or along z at x = `at`) from `from` to `to`, cut into pieces at
// junctions with other walls and with a gap at each doorway centre.
struct WallLine {
    bool alongX;
    float at;
    float from;
    float to;
    // Positions on the same axis as from and to, as are the doors. One that lies outside a piece,
    // or exactly on its end, does not cut it.
    std::vector<float> junctions;
    std::vector<float> doors;
};

struct Room {
    float xMin, xMax, zMin, zMax;  // wall centre lines
};

// The same centres appear as door positions in MakePlan's wall table: three on the wall at z = 0,
// one each on the walls at x = -3, x = 3 and x = 0. A doorway that moves has to move in both
// places, or props may block the gap.
const std::vector<Vec3>& Doorways() {
    static const std::vector<Vec3> doors = {{-6.5f, 0.0f, 0.0f}, {-1.5f, 0.0f, 0.0f}, {6.5f, 0.0f, 0.0f},
                                            {-3.0f, 0.0f, 3.0f}, {3.0f, 0.0f, 3.0f},  {0.0f, 0.0f, -3.0f}};
    return doors;
}

// Distance from a point to an axis-aligned footprint (centre, full sizes) in the x-z plane.
float DistanceToFootprint(Vec3 point, float cx, float cz, float sx, float sz) {
    // Half the size comes off the centre distance, and a negative rest becomes 0, so a point
    // inside the footprint has distance 0. With the centre 1 m away in x and sx = 0.8, dx is 0.6.
    const float dx = std::max(std::abs(point.x - cx) - sx * 0.5f, 0.0f);
    const float dz = std::max(std::abs(point.z - cz) - sz * 0.5f, 0.0f);
    return std::sqrt(dx * dx + dz * dz);
}

// Points every 0.1 m along the edges of the character's square.
const std::vector<Vec3>& SquareSamples() {
    static const std::vector<Vec3> samples = [] {
        std::vector<Vec3> out;
        const std::vector<Vec3>& square = HouseLayout::Square();
        for (std::size_t i = 0; i < square.size(); ++i) {
            const Vec3 a = square[i];
            const Vec3 b = square[(i + 1) % square.size()];
            // A side of 3 m gives 30 steps and 31 points. Rounding keeps the count at 30 even if
            // the float quotient lands slightly below it. Both ends are included, so each corner
            // is stored twice, which does no harm to a distance test.
            const int steps = static_cast<int>(std::lround(glm::distance(a, b) / 0.1f));
            for (int s = 0; s <= steps; ++s)
                out.push_back(a + (b - a) * (static_cast<float>(s) / static_cast<float>(steps)));
        }
        return out;
    }();
    return samples;
}

// Tests only the clearances to doorways, waypoints and the walking square, not other props, so
// props may overlap each other. The 0.7 m around the square leaves the capsule of radius 0.3 m
// about 0.4 m of room.
bool Rejected(float cx, float cz, float sx, float sz) {
    for (const Vec3& door : Doorways()) {
        if (DistanceToFootprint(door, cx, cz, sx, sz) < 0.9f) return true;
    }
    for (const Vec3& waypoint : HouseLayout::Waypoints()) {
        if (DistanceToFootprint(waypoint, cx, cz, sx, sz) < 0.8f) return true;
    }
    for (const Vec3& sample : SquareSamples()) {
        if (DistanceToFootprint(sample, cx, cz, sx, sz) < 0.7f) return true;
    }
    return false;
}

}  // namespace

const std::vector<Vec3>& HouseLayout::Waypoints() {
    // Each waypoint and the next, including the last and the first, lie in rooms joined by a
    // doorway, so a round needs no detour through a third room.
    static const std::vector<Vec3> waypoints = {{-6.5f, 0.0f, 3.0f},
                                                {0.0f, 0.0f, 3.0f},
                                                {6.5f, 0.0f, 3.0f},
                                                {5.0f, 0.0f, -3.0f},
                                                {-5.0f, 0.0f, -3.0f}};
    return waypoints;
}

const std::vector<Vec3>& HouseLayout::Square() {
    static const std::vector<Vec3> square = {
        {-1.5f, 0.0f, 1.5f}, {1.5f, 0.0f, 1.5f}, {1.5f, 0.0f, 4.5f}, {-1.5f, 0.0f, 4.5f}};
    return square;
}

// Works out the whole house without touching a scene, and gives the same plan on every call
// because the seed is fixed. The cubes are derived from the props, so they come last.
HouseLayout::Plan HouseLayout::MakePlan() {
    Plan plan;
    plan.floor = {{0.0f, -0.5f, 0.0f}, {20.0f, 1.0f, 12.0f}};

    // The outer walls along x run to 10.1, half a thickness past the side walls' centre lines,
    // which fills the corners. In total the table yields 22 pieces, the number HouseScenario
    // checks.
    const std::vector<WallLine> lines = {
        {true, 6.0f, -10.1f, 10.1f, {-3.0f, 3.0f}, {}},
        {true, -6.0f, -10.1f, 10.1f, {0.0f}, {}},
        {false, -10.0f, -6.0f, 6.0f, {0.0f}, {}},
        {false, 10.0f, -6.0f, 6.0f, {0.0f}, {}},
        {true, 0.0f, -10.0f, 10.0f, {-3.0f, 0.0f, 3.0f}, {-6.5f, -1.5f, 6.5f}},
        {false, -3.0f, 0.0f, 6.0f, {}, {3.0f}},
        {false, 3.0f, 0.0f, 6.0f, {}, {3.0f}},
        {false, 0.0f, -6.0f, 0.0f, {}, {-3.0f}},
    };
    for (const WallLine& line : lines) {
        // Cut points in order: junctions split, doorways leave a gap.
        std::vector<std::pair<float, float>> pieces = {{line.from, line.to}};
        // Doorways are cut before junctions. The wall at z = 0 first becomes -10..-7.1,
        // -5.9..-2.1, -0.9..5.9 and 7.1..10; the junctions at -3, 0 and 3 then split the middle
        // two into five, making seven pieces.
        for (float door : line.doors) {
            std::vector<std::pair<float, float>> cut;
            for (auto [a, b] : pieces) {
                const float gapFrom = door - kDoorWidth * 0.5f;
                const float gapTo = door + kDoorWidth * 0.5f;
                if (gapTo <= a || gapFrom >= b) {
                    cut.emplace_back(a, b);
                    continue;
                }
                // What remains on either side of the gap is kept only if it has some length, so a
                // doorway at a wall's end leaves no empty piece.
                if (gapFrom > a) cut.emplace_back(a, gapFrom);
                if (gapTo < b) cut.emplace_back(gapTo, b);
            }
            pieces = std::move(cut);
        }
        for (float junction : line.junctions) {
            std::vector<std::pair<float, float>> cut;
            for (auto [a, b] : pieces) {
                if (junction > a && junction < b) {
                    cut.emplace_back(a, junction);
                    cut.emplace_back(junction, b);
                } else {
                    cut.emplace_back(a, b);
                }
            }
            pieces = std::move(cut);
        }
        for (auto [a, b] : pieces) {
            const float middle = (a + b) * 0.5f;
            const float length = b - a;
            const Vec3 centre = line.alongX ? Vec3{middle, kWallHeight * 0.5f, line.at}
                                            : Vec3{line.at, kWallHeight * 0.5f, middle};
            const Vec3 size = line.alongX ? Vec3{length, kWallHeight, kWallThickness}
                                          : Vec3{kWallThickness, kWallHeight, length};
            plan.walls.push_back({centre, size});
        }
    }

    // Rooms A, B, C, D, E; per attempt the sizes x, z, y, then the centre x, z.
    const Room rooms[] = {{-10.0f, -3.0f, 0.0f, 6.0f},
                          {-3.0f, 3.0f, 0.0f, 6.0f},
                          {3.0f, 10.0f, 0.0f, 6.0f},
                          {-10.0f, 0.0f, -6.0f, 0.0f},
                          {0.0f, 10.0f, -6.0f, 0.0f}};
    // One generator serves all rooms, and rejected attempts use up draws too. Changing a clearance
    // or a room therefore moves the props that follow, in later rooms as well.
    Lcg lcg(777u);
    for (const Room& room : rooms) {
        int accepted = 0;
        // There is no limit on attempts, so a room must have enough free space for its props under
        // the clearances in Rejected.
        while (accepted < kPropsPerRoom) {
            const float sx = lcg.Range(0.3, 0.8);
            const float sz = lcg.Range(0.3, 0.8);
            const float sy = lcg.Range(0.3, 0.8);
            // The 0.2 m is measured from the wall's centre line, which leaves 0.1 m to its face.
            // In room A a prop with sx = 0.6 has its centre at x = -9.5 or more.
            const float cx = lcg.Range(room.xMin + 0.2f + sx * 0.5f, room.xMax - 0.2f - sx * 0.5f);
            const float cz = lcg.Range(room.zMin + 0.2f + sz * 0.5f, room.zMax - 0.2f - sz * 0.5f);
            if (Rejected(cx, cz, sx, sz)) continue;
            const Vec3 centre{cx, sy * 0.5f, cz};
            const Vec3 size{sx, sy, sz};
            plan.props.push_back({centre, size});
            ++accepted;
        }
    }

    // Takes props 0, 5, ... 145, which is six in each room. The plan must hold at least 146 props.
    for (std::size_t k = 0; k < 30; ++k) {
        const Box& prop = plan.props[5 * k];
        // The prop's height is also the y of its top. Adding 0.13 to a 0.5 m prop puts the cube's
        // centre at 0.63 and its underside at 0.505, a 5 mm drop rather than a start in contact.
        plan.cubes.push_back({{prop.centre.x, prop.size.y + 0.13f, prop.centre.z}, Vec3{kCubeEdge}});
    }
    return plan;
}

void HouseLayout::Build(engine::Scene& scene) {
    const Plan plan = MakePlan();
    AddStaticBox(scene, "Floor", plan.floor.centre, plan.floor.size);
    // The count and the lists start afresh, so a second call does not mix in pieces or body
    // pointers from an earlier scene. Their running sizes also number the node names.
    walls = 0;
    for (const Box& wall : plan.walls)
        AddStaticBox(scene, "Wall" + std::to_string(walls++), wall.centre, wall.size);
    propCentres.clear();
    propSizes.clear();
    for (const Box& prop : plan.props) {
        AddStaticBox(scene, "Prop" + std::to_string(propCentres.size()), prop.centre, prop.size);
        propCentres.push_back(prop.centre);
        propSizes.push_back(prop.size);
    }
    cubes.clear();
    for (const Box& cube : plan.cubes) {
        cubes.push_back(
            &AddDynamicCube(scene, "Cube" + std::to_string(cubes.size()), cube.centre, kCubeEdge, true));
    }
}

}  // namespace scenarios
