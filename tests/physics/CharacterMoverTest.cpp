// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Time.h"
#include "tests/physics/PhysicsTestScene.h"
#include "tests/support/SceneFixture.h"

using engine::MoverFlags;
using engine::Vec3;
using namespace physics_test;

namespace {

// A 2 m capsule of radius 0.5 whose base is at the node's origin, as the cat's body carries it.
engine::CharacterMover& AddMover(engine::Scene& scene, Vec3 position) {
    engine::Node& body = scene.CreateNode("Cat");
    body.GetTransform().SetPosition(position);
    auto& mover = body.AddComponent<engine::CharacterMover>();
    mover.center = Vec3{0.0f, 1.0f, 0.0f};
    // Collects the hits reported to this node; the test of touched colliders reads them back.
    body.AddComponent<HitLog>();
    return mover;
}

// Walks the mover like a game controller: `velocity` across, gravity down (held at -2 on the ground).
struct Walker {
    testing_support::SceneFixture& fixture;
    engine::CharacterMover& mover;
    // Both this and `seen` carry over from one Walk to the next on the same walker: a fall
    // continues at its speed, and flags once seen are not cleared.
    float verticalSpeed = 0.0f;
    MoverFlags seen = MoverFlags::None;

    void Walk(Vec3 velocity, float seconds) {
        // Timed by the engine's clock, not by real time: the loop ends because each Step moves
        // that clock on.
        const double end = engine::Time::Now() + seconds;
        while (engine::Time::Now() < end) {
            // The step comes first, so that the delta time read below belongs to the frame being
            // moved.
            fixture.Step();
            const float dt = engine::Time::DeltaTime();
            // IsGrounded still tells of the move before this one. On the ground the speed is held
            // at -2 instead of 0, so each move presses about 0.03 m into the floor at 60 frames a
            // second and meets it again; in the air it gains 15 m/s every second.
            verticalSpeed = mover.IsGrounded() ? -2.0f : verticalSpeed - 15.0f * dt;
            seen = seen | mover.Move(velocity * dt + Vec3{0.0f, verticalSpeed * dt, 0.0f});
        }
    }
    Vec3 Position() const { return mover.GetTransform().Position(); }
};

}  // namespace

TEST(CharacterMover, StandsOnTheFloorAndIsGrounded) {
    testing_support::SceneFixture fixture([](engine::Scene& scene) {
        AddFloor(scene);
        // Dropped from 1 m up, it needs about 0.37 s to land at 15 m/s², well within the walk
        // below.
        AddMover(scene, Vec3{0.0f, 1.0f, 0.0f});
    });
    Walker walker{fixture, *fixture.Find<engine::CharacterMover>("/Cat")};
    walker.Walk(Vec3{0.0f}, 1.5f);
    EXPECT_TRUE(walker.mover.IsGrounded());
    EXPECT_NEAR(walker.Position().y, 0.0f, 0.03f);
    EXPECT_NEAR(walker.Position().x, 0.0f, 1e-4f);
    // The walker still asks for 2 m/s downward here, so the velocity has to be what the mover
    // really achieved, not what was requested.
    EXPECT_NEAR(glm::length(walker.mover.Velocity()), 0.0f, 0.01f);
}

TEST(CharacterMover, SlidesAlongAWallMetAtAnAngle) {
    testing_support::SceneFixture fixture([](engine::Scene& scene) {
        AddFloor(scene);
        // The wall's near face is at z = 2, so a capsule of radius 0.5 must stop with its centre
        // at 1.5. It reaches 15 m to either side, too far for the slide to run off its end.
        AddBox(scene, "Wall", Vec3{0.0f, 1.5f, 2.5f}, Vec3{30.0f, 3.0f, 1.0f});
        AddMover(scene, Vec3{0.0f, 0.02f, 0.0f});
    });
    Walker walker{fixture, *fixture.Find<engine::CharacterMover>("/Cat")};
    // 45 degrees into the wall at 4 m/s for 2 s: 5.7 m along x if it slides freely.
    walker.Walk(glm::normalize(Vec3{1.0f, 0.0f, 1.0f}) * 4.0f, 2.0f);
    EXPECT_TRUE(Has(walker.seen, MoverFlags::Sides));
    EXPECT_LE(walker.Position().z, 2.0f - 0.5f + 1e-3f) << "it stays out of the wall";
    EXPECT_GT(walker.Position().z, 2.0f - 0.5f - 0.05f) << "it keeps against the wall";
    EXPECT_GT(walker.Position().x, 4.5f) << "it slides along the wall, not stuck on it";
    // Along the wall its speed is what is left of the push: 4 cos 45.
    EXPECT_NEAR(walker.mover.Velocity().x, 2.83f, 0.2f);
    EXPECT_NEAR(walker.mover.Velocity().z, 0.0f, 0.05f);
}

struct StepCase {
    float stepHeight;
    // Whether the step is expected to be climbed with the offset of 0.3 set in the test.
    bool climbs;
};

class MoverSteps : public testing::TestWithParam<StepCase> {};

TEST_P(MoverSteps, ClimbsAStepOnlyWithinItsOffset) {
    const StepCase c = GetParam();
    testing_support::SceneFixture fixture([c](engine::Scene& scene) {
        AddFloor(scene);
        // Raised by half its height, the box rests on the floor at y = 0; it spans x from 2 to 4.
        AddBox(scene, "Step", Vec3{3.0f, c.stepHeight * 0.5f, 0.0f}, Vec3{2.0f, c.stepHeight, 4.0f});
        AddMover(scene, Vec3{0.0f, 0.02f, 0.0f}).stepOffset = 0.3f;
    });
    Walker walker{fixture, *fixture.Find<engine::CharacterMover>("/Cat")};
    // Unhindered this is 3 m, which ends over the middle of the step, so a mover that climbed is
    // still standing on it when its height is checked.
    walker.Walk(Vec3{2.0f, 0.0f, 0.0f}, 1.5f);
    if (c.climbs) {
        EXPECT_NEAR(walker.Position().y, c.stepHeight, 0.04f);
        EXPECT_GT(walker.Position().x, 2.5f);
        EXPECT_TRUE(walker.mover.IsGrounded());
    } else {
        EXPECT_NEAR(walker.Position().y, 0.0f, 0.04f);
        // Refused, it stays before the step's face at x = 2, its centre no nearer than its radius
        // of 0.5.
        EXPECT_LE(walker.Position().x, 2.0f - 0.5f + 1e-3f);
    }
}

INSTANTIATE_TEST_SUITE_P(Physics, MoverSteps,
                         testing::Values(StepCase{0.1f, true}, StepCase{0.25f, true}, StepCase{0.45f, false},
                                         StepCase{1.0f, false}));

struct SlopeCase {
    float degrees;
    bool stays;
};

class MoverSlopes : public testing::TestWithParam<SlopeCase> {};

TEST_P(MoverSlopes, StandsOnSlopesWithinItsLimitAndSlidesDownSteeperOnes) {
    const SlopeCase c = GetParam();
    testing_support::SceneFixture fixture([c](engine::Scene& scene) {
        AddFloor(scene);
        // A ramp through the origin, rising toward -x.
        AddBox(scene, "Ramp", Vec3{0.0f, 6.0f, 0.0f}, Vec3{12.0f, 0.2f, 4.0f}, 0.0f, Vec3{0.0f, 0.0f, -c.degrees});
        // The ramp's top is a little above y = 6 under this point. The longest drop, onto the 20
        // degree ramp, is about 1.4 m and takes some 0.43 s, so 0.6 s of walking is enough to
        // land. The limit of 45 lies between the 40 and 60 degree cases.
        AddMover(scene, Vec3{0.0f, 7.5f, 0.0f}).slopeLimit = 45.0f;
    });
    Walker walker{fixture, *fixture.Find<engine::CharacterMover>("/Cat")};
    walker.Walk(Vec3{0.0f}, 0.6f);
    // Measured after landing, so that the fall itself is not taken for sliding; only the second
    // walk is compared.
    const Vec3 settled = walker.Position();
    walker.Walk(Vec3{0.0f}, 1.0f);
    const Vec3 later = walker.Position();
    if (c.stays) {
        EXPECT_TRUE(walker.mover.IsGrounded());
        EXPECT_NEAR(later.x, settled.x, 0.01f);
        EXPECT_NEAR(later.y, settled.y, 0.01f);
    } else {
        EXPECT_LT(later.y, settled.y - 0.3f) << "it slides down";
        EXPECT_GT(later.x, settled.x + 0.1f) << "downhill";
    }
}

INSTANTIATE_TEST_SUITE_P(Physics, MoverSlopes,
                         testing::Values(SlopeCase{20.0f, true}, SlopeCase{40.0f, true}, SlopeCase{60.0f, false}));

TEST(CharacterMover, ReportsEachTouchedColliderOncePerMove) {
    testing_support::SceneFixture fixture([](engine::Scene& scene) {
        AddFloor(scene);
        AddBox(scene, "Wall", Vec3{0.0f, 1.5f, 1.0f}, Vec3{6.0f, 3.0f, 1.0f});
        engine::Node& granny = scene.CreateNode("Granny");
        granny.GetTransform().SetPosition(Vec3{0.9f, 0.0f, 0.0f});
        // Kinematic, so the cat pushing against her does not shift her, and the corner stays where
        // it is.
        granny.AddComponent<engine::RigidBody>().isKinematic = true;
        AddBox(scene, "Head", Vec3{0.9f, 0.5f, 0.0f}, Vec3{0.3f, 1.0f, 0.3f}, 0.0f, Vec3{0.0f}, &granny)
            .SetTag("GrannyHead");
        AddMover(scene, Vec3{0.0f, 0.02f, 0.0f});
    });
    auto& mover = *fixture.Find<engine::CharacterMover>("/Cat");
    auto& log = *fixture.Find<HitLog>("/Cat");
    Walker walker{fixture, mover};
    // Brings the cat into the corner first, so that the single moves below start in contact with
    // everything.
    walker.Walk(Vec3{1.0f, 0.0f, 1.0f}, 1.5f);

    // Pushing into the corner of the wall and the granny, with gravity: every iteration of the slide meets the
    // same colliders again, yet each is reported once.
    for (int frame = 0; frame < 5; ++frame) {
        fixture.Step();
        // Emptied just before the move, so the log holds the hits of this one Move alone.
        log.hits.clear();
        // Each part of the motion has its own obstacle: +x the head, -y the floor, +z the wall.
        mover.Move(Vec3{0.1f, -0.03f, 0.1f});
        // A multiset keeps duplicates, so a wall reported twice fails the comparison where a plain
        // set would hide it. It also sorts, so the order of the reports does not matter.
        std::multiset<std::string> names;
        for (const auto& hit : log.hits) names.insert(hit.collider->GetNode().Name());
        EXPECT_EQ(names, (std::multiset<std::string>{"Floor", "Head", "Wall"})) << "frame " << frame;
        for (const auto& hit : log.hits) {
            // The length is that of the motion asked for, about 0.145, although the corner lets
            // through next to none of it.
            EXPECT_NEAR(hit.moveLength, glm::length(Vec3{0.1f, -0.03f, 0.1f}), 1e-5f);
            EXPECT_EQ(hit.mover.Get(), &mover);
            if (hit.collider->GetNode().Name() == "Head") {
                EXPECT_EQ(hit.node->Name(), "Granny") << "a collider of a body names the body's node";
                EXPECT_EQ(hit.collider->GetNode().Tag(), "GrannyHead");
            }
        }
    }
}

TEST(CharacterMover, ADisabledMoverNeitherMovesNorCollides) {
    testing_support::SceneFixture fixture([](engine::Scene& scene) {
        AddFloor(scene);
        AddMover(scene, Vec3{0.0f, 0.02f, 0.0f});
    });
    auto& mover = *fixture.Find<engine::CharacterMover>("/Cat");
    auto& scene = fixture.GetScene();
    // The ray runs at a height of 1 m, above the floor, so the capsule is the only thing it can
    // hit. This first hit gives meaning to the miss after disabling.
    ASSERT_TRUE(engine::Physics::Raycast(scene, Vec3{-3.0f, 1.0f, 0.0f}, Vec3{1.0f, 0.0f, 0.0f}, 10.0f));

    mover.SetEnabled(false);
    fixture.Step();
    EXPECT_EQ(mover.Move(Vec3{1.0f, 0.0f, 0.0f}), MoverFlags::None);
    EXPECT_EQ(mover.GetTransform().Position(), (Vec3{0.0f, 0.02f, 0.0f}));
    EXPECT_FALSE(engine::Physics::Raycast(scene, Vec3{-3.0f, 1.0f, 0.0f}, Vec3{1.0f, 0.0f, 0.0f}, 10.0f));

    // Moved by code while off (a cut scene), it is found there once on again.
    mover.GetTransform().SetPosition(Vec3{2.0f, 0.02f, 0.0f});
    mover.SetEnabled(true);
    // No step is run between enabling and casting: the capsule must be at its new place at once.
    // Its near side is then at 2 - 0.5 = 1.5.
    auto hit = engine::Physics::Raycast(scene, Vec3{-3.0f, 1.0f, 0.0f}, Vec3{1.0f, 0.0f, 0.0f}, 10.0f);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->point.x, 1.5f, 5e-3f);
}

TEST(CharacterMover, DoesNotTunnelThroughAThinWallAtSpeed) {
    testing_support::SceneFixture fixture([](engine::Scene& scene) {
        AddFloor(scene);
        // Only 0.05 thick, from x = 1.975 to 2.025. The capsule's centre may come no farther than
        // 1.975 - 0.5 = 1.475, while the walk below would carry it 30 m if nothing stopped it.
        AddBox(scene, "Door", Vec3{2.0f, 1.5f, 0.0f}, Vec3{0.05f, 3.0f, 6.0f});
        AddMover(scene, Vec3{0.0f, 0.02f, 0.0f});
    });
    Walker walker{fixture, *fixture.Find<engine::CharacterMover>("/Cat")};
    // 60 m/s: a metre a frame, twice the capsule's width.
    walker.Walk(Vec3{60.0f, 0.0f, 0.0f}, 0.5f);
    EXPECT_LT(walker.Position().x, 2.0f - 0.025f - 0.5f + 1e-3f);
}

// Where the capsule (radius 0.5, 2 tall, base at the node) could stand: on open floor, not in a wall or the
// floor, and a trigger is no obstacle. Asking never moves it.
TEST(CharacterMover, FitsWhereNothingSolidOverlapsItsCapsule) {
    testing_support::SceneFixture fixture([](engine::Scene& scene) {
        AddFloor(scene);
        // The near face is at x = 2.5: standing at 1.99 the capsule reaches 2.49 and fits, at 2.2
        // it reaches 2.7 and does not.
        AddBox(scene, "Wall", Vec3{3.0f, 1.5f, 0.0f}, Vec3{1.0f, 3.0f, 6.0f});
        // Spans y from 1.4 to 1.6 and x from -3.5 to -2.5, so it cuts through a 2 m capsule
        // beneath it but clears one at x = -1.9 by 0.1.
        AddBox(scene, "Shelf", Vec3{-3.0f, 1.5f, 0.0f}, Vec3{1.0f, 0.2f, 1.0f});
        AddBox(scene, "Sensor", Vec3{0.0f, 1.0f, 3.0f}, Vec3{2.0f, 2.0f, 2.0f})
            .GetComponent<engine::BoxCollider>()
            ->isTrigger = true;
        AddMover(scene, Vec3{0.0f, 0.02f, 0.0f});
    });
    fixture.Step();
    engine::CharacterMover& mover = *fixture.Find<engine::CharacterMover>("/Cat");
    struct Case {
        const char* where;
        Vec3 position;
        bool fits;
    };
    const Case cases[] = {
        {"where it stands", {0.0f, 0.02f, 0.0f}, true},
        {"open floor", {-1.0f, 0.02f, -2.0f}, true},
        {"a hair clear of the wall", {1.99f, 0.02f, 0.0f}, true},
        {"into the wall", {2.2f, 0.02f, 0.0f}, false},
        {"sunk into the floor", {0.0f, -0.2f, 0.0f}, false},
        {"under a shelf lower than its head", {-3.0f, 0.02f, 0.0f}, false},
        {"beside that shelf", {-1.9f, 0.02f, 0.0f}, true},
        {"inside a trigger", {0.0f, 0.02f, 3.0f}, true},
    };
    // The first case asks about the spot it already occupies, so its own capsule must not count as
    // an obstacle.
    for (const Case& c : cases) EXPECT_EQ(mover.FitsAt(c.position), c.fits) << c.where;
    EXPECT_EQ(mover.GetTransform().Position(), (Vec3{0.0f, 0.02f, 0.0f}));
    // Its own capsule stays where it was: a ray still meets it there.
    const auto hit =
        engine::Physics::Raycast(fixture.GetScene(), Vec3{-3.0f, 1.0f, 0.0f}, Vec3{1.0f, 0.0f, 0.0f}, 10.0f);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->point.x, -0.5f, 5e-3f);

    // The spot asked about next is the open floor that fitted above, so only being off can change
    // the answer.
    mover.SetEnabled(false);
    EXPECT_FALSE(mover.FitsAt(Vec3{-1.0f, 0.02f, -2.0f})) << "a mover that is off fits nowhere";
}
