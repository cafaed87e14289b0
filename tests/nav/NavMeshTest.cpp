// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "engine/nav/NavAgent.h"
#include "engine/physics/DebugDraw.h"
#include "engine/render/DebugLines.h"
#include "tests/nav/NavTestScene.h"
#include "tests/support/SceneFixture.h"

using engine::NavPathStatus;
using engine::Vec3;
using namespace nav_test;

// Checks the navigation mesh built from a small room: a floor split by a wall that is open only at
// one end. Each test loads its scene through a fixture and then questions the mesh system: path
// search, a straight walk, nearest-point sampling or debug drawing. The expected numbers follow
// from the wall's faces at x = -0.2 and 0.2, its end at z = 6 and the agent radius of 0.4.
TEST(NavMesh, IsBuiltFromTheStaticCollidersWhenTheSceneLoads) {
    testing_support::SceneFixture fixture(BuildRoomWithWall);
    auto* nav = fixture.GetScene().FindSystem<engine::NavMeshSystem>();
    ASSERT_NE(nav, nullptr);
    EXPECT_TRUE(nav->IsBuilt());
    EXPECT_GT(nav->PolygonCount(), 0);
    // The radius comes from the settings node in the scene, so this shows that the build picked it
    // up.
    EXPECT_NEAR(nav->Settings().agentRadius, 0.4f, 1e-6f);
}

TEST(NavMesh, APathLeadsAroundAWall) {
    testing_support::SceneFixture fixture(BuildRoomWithWall);
    auto& nav = fixture.GetScene().System<engine::NavMeshSystem>();
    engine::NavPath path;
    ASSERT_EQ(nav.FindPath(Vec3{-4.0f, 0.0f, 0.0f}, Vec3{4.0f, 0.0f, 0.0f}, path), NavPathStatus::Complete);
    // Three corners mean at least one turn between start and goal; a straight line through the
    // wall would have two.
    ASSERT_GE(path.corners.size(), 3u);
    EXPECT_NEAR(glm::distance(path.corners.front(), Vec3{-4.0f, 0.0f, 0.0f}), 0.0f, 0.2f);
    EXPECT_NEAR(glm::distance(path.corners.back(), Vec3{4.0f, 0.0f, 0.0f}), 0.0f, 0.2f);
    // Around the wall's open end (z > 6), keeping the agent's radius from it: far longer than the 8 m across.
    EXPECT_GT(path.Length(), 14.0f);
    bool passedTheEnd = false;
    for (std::size_t i = 1; i < path.corners.size(); ++i) {
        const Vec3 a = path.corners[i - 1];
        const Vec3 b = path.corners[i];
        // Exactly one end has a negative x, so a.x - b.x below cannot be zero.
        if ((a.x < 0.0f) != (b.x < 0.0f)) {
            // Where the path crosses x = 0 it is beyond the wall's end plus the radius.
            const float t = a.x / (a.x - b.x);
            // Interpolates z at the crossing. The bound is 0.05, half a cell, short of the full
            // radius.
            EXPECT_GT(a.z + (b.z - a.z) * t, 6.0f + 0.35f);
            passedTheEnd = true;
        }
    }
    // Without this, a path that never crossed x = 0 would skip the check in the loop and still
    // pass.
    EXPECT_TRUE(passedTheEnd);
}

TEST(NavMesh, AStraightWalkAlongTheMeshStopsAtTheWall) {
    testing_support::SceneFixture fixture(BuildRoomWithWall);
    auto& nav = fixture.GetScene().System<engine::NavMeshSystem>();
    auto blocked = nav.Raycast(Vec3{-4.0f, 0.0f, 0.0f}, Vec3{4.0f, 0.0f, 0.0f});
    ASSERT_TRUE(blocked);
    // The walk ends where the agent's centre must stop: the near face at -0.2 less the radius, x =
    // -0.6.
    EXPECT_NEAR(blocked->point.x, -0.2f - 0.4f, 0.15f);
    EXPECT_LT(blocked->normal.x, -0.9f);
    EXPECT_FALSE(nav.Raycast(Vec3{-4.0f, 0.0f, 8.0f}, Vec3{4.0f, 0.0f, 8.0f}))
        << "past the wall's end it is open";
}

TEST(NavMesh, SamplesTheNearestPointOnlyWithinReach) {
    testing_support::SceneFixture fixture(BuildRoomWithWall);
    auto& nav = fixture.GetScene().System<engine::NavMeshSystem>();
    // The query floats 0.8 above the floor, so a reach of 1.0 finds it and 0.3 does not.
    auto near = nav.SamplePosition(Vec3{3.0f, 0.8f, 2.0f}, 1.0f);
    ASSERT_TRUE(near);
    EXPECT_NEAR(near->y, 0.0f, 0.15f);
    EXPECT_NEAR(near->x, 3.0f, 0.05f);
    EXPECT_FALSE(nav.SamplePosition(Vec3{3.0f, 0.8f, 2.0f}, 0.3f));
    // On the wall's top there is nothing walkable nearby; the nearest point is on the floor beside it.
    auto beside = nav.SamplePosition(Vec3{0.0f, 0.0f, 0.0f}, 2.0f);
    ASSERT_TRUE(beside);
    // Either side of the wall may be returned, hence the absolute value. The slack of 0.11 is just
    // over one cell.
    EXPECT_GE(std::abs(beside->x), 0.2f + 0.4f - 0.11f);
}

TEST(NavMesh, APathToAnEnclosedSpotIsPartial) {
    testing_support::SceneFixture fixture([](engine::Scene& scene) {
        BuildRoomWithWall(scene);
        // A closed pen at x 6..9, z -9..-6.
        AddBox(scene, "PenW", Vec3{6.0f, 1.0f, -7.5f}, Vec3{0.2f, 2.0f, 3.2f});
        AddBox(scene, "PenE", Vec3{9.0f, 1.0f, -7.5f}, Vec3{0.2f, 2.0f, 3.2f});
        AddBox(scene, "PenN", Vec3{7.5f, 1.0f, -6.0f}, Vec3{3.2f, 2.0f, 0.2f});
        AddBox(scene, "PenS", Vec3{7.5f, 1.0f, -9.0f}, Vec3{3.2f, 2.0f, 0.2f});
    });
    auto& nav = fixture.GetScene().System<engine::NavMeshSystem>();
    engine::NavPath path;
    EXPECT_EQ(nav.FindPath(Vec3{4.0f, 0.0f, 0.0f}, Vec3{7.5f, 0.0f, -7.5f}, path), NavPathStatus::Partial);
    ASSERT_FALSE(path.corners.empty());
    // Outside the west side the agent gets no nearer than x = 5.9 - 0.4 = 5.5, which is 2 m from
    // the goal.
    EXPECT_GT(glm::distance(path.corners.back(), Vec3{7.5f, 0.0f, -7.5f}), 1.0f);
}

TEST(NavMesh, DebugDrawingListsTheMeshAsTriangles) {
    testing_support::SceneFixture fixture(BuildRoomWithWall);
    engine::DebugDrawList list;
    fixture.GetScene().System<engine::NavMeshSystem>().DebugDraw(list);
    EXPECT_GE(list.triangles.size(),
              static_cast<std::size_t>(fixture.GetScene().System<engine::NavMeshSystem>().PolygonCount()));
    EXPECT_FALSE(list.lines.empty());
    // The wall's top is at y = 2, so a triangle up there would fail.
    for (const auto& t : list.triangles) EXPECT_NEAR(t.a.y, 0.0f, 0.3f);
}

TEST(NavMesh, TheDebugViewShowsTheMeshEdgesAndAnAgentsWayOnlyWhileItIsOn) {
    testing_support::SceneFixture fixture([](engine::Scene& scene) {
        BuildRoomWithWall(scene);
        AddAgent(scene, "Granny", Vec3{-4.0f, 0.0f, 0.0f});
    });
    fixture.Find<engine::NavAgent>("/Granny")->SetDestination(Vec3{4.0f, 0.0f, 0.0f});
    fixture.Step(3);
    EXPECT_TRUE(engine::DebugLines::Segments().empty()) << "nothing is collected while the view is off";

    engine::DebugLines::SetEnabled(true);
    fixture.Step();
    engine::DebugDrawList drawn;
    fixture.GetScene().System<engine::NavMeshSystem>().DebugDraw(drawn);
    const auto segments = engine::DebugLines::Segments();
    // The switch is static, not part of the fixture's scene, so the test turns it off itself.
    engine::DebugLines::SetEnabled(false);
    EXPECT_EQ(segments.size(), drawn.lines.size());
    // The agent's way ahead (yellow) leaves from where she stands, around the wall's open end.
    int way = 0;
    bool aroundTheEnd = false;
    for (const auto& s : segments) {
        // Keeps only segments with full red and little blue, which leaves out the mesh edges.
        if (s.color.r != 1.0f || s.color.b > 0.2f) continue;
        ++way;
        aroundTheEnd = aroundTheEnd || s.to.z > 6.0f;
    }
    EXPECT_GT(way, 0);
    EXPECT_TRUE(aroundTheEnd);
    // The mesh's edges lie on the floor.
    for (const auto& s : segments) EXPECT_NEAR(s.from.y, 0.0f, 0.3f);
}
