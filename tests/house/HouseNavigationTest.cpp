// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/nav/NavMeshSystem.h"
#include "engine/physics/DebugDraw.h"
#include "tests/house/HouseScene.h"

using engine::Vec3;
using house_tests::HouseScene;

namespace {
// The check does not stop the caller, because an ASSERT cannot be used in a function that returns
// a value. A missing node is recorded as a failure and the origin stands in, so the test runs on
// without a null pointer.
Vec3 At(HouseScene& scene, const std::string& path) {
    const engine::Node* node = scene.Find(path);
    EXPECT_NE(node, nullptr) << path;
    return node ? node->GetTransform().Position() : Vec3(0.0f);
}

// A walk between two points that arrives (a partial path ends elsewhere) and ends near the goal.
void ExpectWalk(const engine::NavMeshSystem& nav, Vec3 from, Vec3 to, const std::string& what,
                float reach = 0.7f) {
    engine::NavPath path;
    EXPECT_EQ(nav.FindPath(from, to, path), engine::NavPathStatus::Complete) << what;
    // Reading the last corner of an empty path is undefined, so the helper returns here. That
    // leaves this walk alone; the calling test goes on with its next one.
    ASSERT_FALSE(path.corners.empty()) << what;
    const Vec3 end = path.corners.back();
    // The height is left out, since a marker may stand above the mesh that the path runs on.
    EXPECT_LT(glm::distance(Vec3(end.x, 0.0f, end.z), Vec3(to.x, 0.0f, to.z)), reach) << what;
}
}  // namespace

TEST(HouseNavigation, TheGrannysRoutineConnectsChairWindowAndCouchBothWays) {
    HouseScene scene("SandboxScene");
    ASSERT_TRUE(scene.loaded);
    auto& nav = scene.GetScene().System<engine::NavMeshSystem>();
    ASSERT_TRUE(nav.IsBuilt());
    const std::string points[] = {"/House/RoutinePoints/KitchenChair", "/House/RoutinePoints/Window",
                                  "/House/RoutinePoints/Couch"};
    for (int i = 0; i < 3; ++i) {
        const std::string& a = points[i];
        // The index wraps, so the pairs are 0 to 1, 1 to 2 and 2 to 0. With both directions that
        // makes six walks.
        const std::string& b = points[(i + 1) % 3];
        ExpectWalk(nav, At(scene, a), At(scene, b), a + " -> " + b);
        ExpectWalk(nav, At(scene, b), At(scene, a), b + " -> " + a);
    }
    // Her start in the kitchen reaches the first point.
    ExpectWalk(nav, At(scene, "/Cast/Granny"), At(scene, points[0]), "start -> chair");
}

TEST(HouseNavigation, TheMeshCoversEveryRoom) {
    HouseScene scene("SandboxScene");
    ASSERT_TRUE(scene.loaded);
    auto& nav = scene.GetScene().System<engine::NavMeshSystem>();
    struct Room {
        const char* name;
        Vec3 middle;
    };
    const Room rooms[] = {{"kitchen", {-2.5f, 0.0f, 1.0f}},
                          {"living room", {2.5f, 0.0f, 1.5f}},
                          {"bedroom", {-2.0f, 0.0f, -1.5f}}};
    for (const Room& room : rooms) {
        // The search reaches 0.3 from the room's middle, so a mesh that merely exists in a
        // neighbouring room does not count.
        const auto onMesh = nav.SamplePosition(room.middle, 0.3f);
        ASSERT_TRUE(onMesh.has_value()) << room.name;
        EXPECT_NEAR(onMesh->y, 0.0f, 0.15f) << room.name << " is walked on the floor";
    }
    // The reach is tighter than the default 0.7, because these goals are open floor. The two walks
    // share the bedroom and so link all three rooms.
    ExpectWalk(nav, rooms[0].middle, rooms[2].middle, "kitchen -> bedroom", 0.3f);
    ExpectWalk(nav, rooms[2].middle, rooms[1].middle, "bedroom -> living room", 0.3f);
}

TEST(HouseNavigation, TheRivalsCircuitIsWalkable) {
    HouseScene scene("StoryScene");
    ASSERT_TRUE(scene.loaded);
    auto& nav = scene.GetScene().System<engine::NavMeshSystem>();
    const engine::Node* waypoints = scene.Find("/House/RivalWaypoints");
    ASSERT_NE(waypoints, nullptr);
    const auto& list = waypoints->Children();
    // The circuit follows the order of the children, so reordering the nodes in the scene changes
    // the route tested here.
    ASSERT_GE(list.size(), 3u);
    ExpectWalk(nav, At(scene, "/Cast/BlackCat"), list[0]->GetTransform().Position(),
               "rival start -> waypoint 0", 0.4f);
    for (std::size_t i = 0; i < list.size(); ++i) {
        const engine::Node* a = list[i];
        // The last waypoint leads back to the first, so the closing leg is walked too.
        const engine::Node* b = list[(i + 1) % list.size()];
        ExpectWalk(nav, a->GetTransform().Position(), b->GetTransform().Position(),
                   a->Name() + " -> " + b->Name(), 0.4f);
    }
}

TEST(HouseNavigation, TheMeshStaysInsideTheRooms) {
    // The garden's ground and the ceiling hold the cat in; neither is somewhere the granny walks. A mesh on
    // the lawn or on the roof would take her calls to a point near a window or high in a room out of the
    // house.
    HouseScene scene("SandboxScene");
    ASSERT_TRUE(scene.loaded);
    auto& nav = scene.GetScene().System<engine::NavMeshSystem>();
    ASSERT_TRUE(nav.IsBuilt());
    engine::DebugDrawList mesh;
    // The debug drawing is used as a way to read the mesh: its triangles are the walkable surface.
    nav.DebugDraw(mesh);
    // Without any triangles the loop below would find nothing outside and the test would pass on
    // an empty mesh.
    ASSERT_FALSE(mesh.triangles.empty());
    int outside = 0;
    for (const auto& triangle : mesh.triangles) {
        for (const Vec3& corner : {triangle.a, triangle.b, triangle.c}) {
            const bool inRooms = std::abs(corner.x) < 5.0f && std::abs(corner.z) < 4.0f && corner.y < 2.5f;
            // The counter goes up for each corner outside, but just the first five are described.
            // A corner shared by several triangles counts once for each.
            if (!inRooms && outside++ < 5)
                ADD_FAILURE() << "mesh corner outside the rooms at " << corner.x << ", " << corner.y << ", "
                              << corner.z;
        }
    }
    EXPECT_EQ(outside, 0);
    // The chandelier hangs near the ceiling: the nearest walkable point to it is the living-room floor.
    const auto under = nav.SamplePosition(Vec3{2.3f, 2.0f, -0.6f}, 2.5f);
    // The point is 2.0 above the floor and the search reaches 2.5, so the floor is in range. A
    // mesh on top of the ceiling would be nearer, and the height check below would then fail.
    ASSERT_TRUE(under.has_value());
    EXPECT_NEAR(under->y, 0.0f, 0.15f);
}

// The browser build's navigation is held to the same recorded paths (web/tests/routine_paths.json), so the
// two platforms walk the granny's routine the same way within the tolerance the file states.
TEST(HouseNavigation, TheRoutinePathsAreTheRecordedOnes) {
    std::ifstream file(GP_ROUTINE_PATHS);
    // Checked before parsing, so a missing file is reported by its path and not as a JSON error.
    ASSERT_TRUE(file) << GP_ROUTINE_PATHS;
    const nlohmann::json recorded = nlohmann::json::parse(file);
    const float tolerance = recorded.at("toleranceUnits").get<float>();
    HouseScene scene("SandboxScene");
    ASSERT_TRUE(scene.loaded);
    auto& nav = scene.GetScene().System<engine::NavMeshSystem>();
    for (const auto& expected : recorded.at("paths")) {
        const std::string what =
            expected.at("from").get<std::string>() + " -> " + expected.at("to").get<std::string>();
        engine::NavPath path;
        EXPECT_EQ(nav.FindPath(At(scene, expected.at("from")), At(scene, expected.at("to")), path),
                  engine::NavPathStatus::Complete)
            << what;
        // The corners are rounded to three decimals for the failure messages; the comparisons
        // below use the unrounded ones.
        nlohmann::json actual = nlohmann::json::array();
        for (const Vec3& c : path.corners)
            actual.push_back({std::round(c.x * 1000.0f) / 1000.0f, std::round(c.y * 1000.0f) / 1000.0f,
                              std::round(c.z * 1000.0f) / 1000.0f});
        const auto& corners = expected.at("corners");
        // The loop below indexes both lists with one counter, so a different number of corners
        // must end the test here.
        ASSERT_EQ(path.corners.size(), corners.size()) << what << ": the desktop walks " << actual.dump();
        float length = 0.0f;
        for (std::size_t i = 0; i < corners.size(); ++i) {
            const Vec3 want{corners[i][0].get<float>(), corners[i][1].get<float>(),
                            corners[i][2].get<float>()};
            EXPECT_LT(glm::distance(path.corners[i], want), tolerance)
                << what << ", corner " << i << ": " << actual.dump();
            // The first corner has no segment before it; each later one adds its distance from the
            // recorded corner before it.
            if (i > 0) {
                const Vec3 before{corners[i - 1][0].get<float>(), corners[i - 1][1].get<float>(),
                                  corners[i - 1][2].get<float>()};
                length += glm::distance(before, want);
            }
        }
        // Corners that are each within tolerance can still add up to a longer way, so the whole
        // length is held to the same tolerance.
        EXPECT_NEAR(path.Length(), length, tolerance) << what;
    }
}

TEST(HouseNavigation, TheMeshIsDrawnForTheDebugViewAsRecorded) {
    // The browser's debug view draws the same mesh: its test holds it to the same recorded counts.
    std::ifstream file(GP_ROUTINE_PATHS);
    ASSERT_TRUE(file) << GP_ROUTINE_PATHS;
    const nlohmann::json recorded = nlohmann::json::parse(file).at("debugDrawing");
    HouseScene scene("SandboxScene");
    ASSERT_TRUE(scene.loaded);
    engine::DebugDrawList drawn;
    // The test draws before it steps the scene or gives an agent a destination, so the line count
    // is that of the mesh alone.
    scene.GetScene().System<engine::NavMeshSystem>().DebugDraw(drawn);
    EXPECT_EQ(drawn.triangles.size(), recorded.at("triangles").get<std::size_t>());
    EXPECT_EQ(drawn.lines.size(), recorded.at("meshLines").get<std::size_t>()) << "no agent has a way yet";
}
