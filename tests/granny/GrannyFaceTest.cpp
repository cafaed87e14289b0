// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/core/Time.h"
#include "tests/granny/GrannyTestScene.h"

using engine::MeshRenderer;
using engine::Vec3;
using granny_test::House;
using testing_support::SceneFixture;

namespace {
// Checks three things the granny's head does: blend shapes that follow her mood, eyes that follow
// the main camera, and a head that turns to the cat's look point. The helpers measure the result
// on mesh weights, eye nodes and the head bone, while the tests change her mood, her flags or the
// cat's position and then step the scene. Most expectations compare a reading with one taken
// earlier, so the order of reading and stepping matters.
struct Face {
    float brow, kind, angry;
};
// The weights run from 0 to 100. On the face mesh shape 0 is the kind look and shape 1 the angry
// one; the brows are a mesh of their own. The results of Find are dereferenced directly, so both
// nodes must exist at exactly these paths.
Face Read(House& house) {
    const MeshRenderer& face = *house.scene.Find<MeshRenderer>("/Granny/Hips/Spine/Chest/Neck/Head/Face");
    const MeshRenderer& brows = *house.scene.Find<MeshRenderer>("/Granny/Hips/Spine/Chest/Neck/Head/Brows");
    return {brows.GetBlendShapeWeight(0), face.GetBlendShapeWeight(0), face.GetBlendShapeWeight(1)};
}
}  // namespace

TEST(GrannyFace, TurnsAngryOverOneSecondAtMostAHundredTimesTheFrameTimeAFrame) {
    House house;
    house.HoldStill();
    house.granny.ChasePlayerCat();
    Face before = Read(house);
    // At 100 units a second a frame adds about 1.67, so the full 100 takes 60 frames. The other
    // ten leave slack and show that the weights stop at 100.
    for (int frame = 0; frame < 70; ++frame) {
        house.scene.Step();
        const Face now = Read(house);
        EXPECT_LE(now.brow - before.brow, 100.0f * SceneFixture::kStep + 1e-3f);
        EXPECT_LE(now.angry - before.angry, 100.0f * SceneFixture::kStep + 1e-3f);
        EXPECT_EQ(now.kind, 0.0f);
        before = now;
    }
    EXPECT_EQ(before.brow, 100.0f);
    EXPECT_EQ(before.angry, 100.0f);
}

TEST(GrannyFace, AChangeBackHalfWayReversesFromWhereTheFaceIs) {
    House house;
    house.HoldStill();
    house.granny.ChasePlayerCat();
    house.scene.Step(30);
    const Face half = Read(house);
    // Thirty frames of about 1.67 give 50; the tolerance of 2 allows the change to begin one frame
    // early or late.
    EXPECT_NEAR(half.angry, 50.0f, 2.0f);
    house.granny.MakeGrannyNormal();
    house.scene.Step();
    const Face next = Read(house);
    EXPECT_NEAR(next.angry, half.angry - 100.0f * SceneFixture::kStep, 1e-3f) << "no jump";
    EXPECT_NEAR(next.brow, half.brow - 100.0f * SceneFixture::kStep, 1e-3f);
    // Forty frames could take off about 67, more than the 48 or so that are left, so the weights
    // must stop at exactly 0 and not go negative.
    house.scene.Step(40);
    EXPECT_EQ(Read(house).angry, 0.0f);
    EXPECT_EQ(Read(house).brow, 0.0f);
}

namespace {
// The angle between an eye's forward and the direction from it to the main camera.
float EyeToCamera(House& house, const char* eye) {
    const engine::Transform& t = house.scene.Find(std::string("/Granny/Hips/Spine/Chest/Neck/Head/") + eye)->GetTransform();
    return engine::AngleBetween(t.Forward(), house.scene.Find("/Cat/Eyes")->GetTransform().Position() - t.Position());
}
}  // namespace

TEST(GrannyEyes, MeetTheCamerasGazeAndDriftBackWhenTheCatHides) {
    granny_test::Layout layout;
    layout.cat = {0.3f, 0.0f, 3.0f};  // in front of her, below her eyes: the camera is some 25 degrees off her face
    House house(layout);
    house.HoldStill();
    // Measured before the first step, while the eyes are still at rest. The check below makes sure
    // there is a real angle to close, or the later limit of 1 degree would prove nothing.
    const float atRest = EyeToCamera(house, "LeftEye");
    EXPECT_GT(atRest, 15.0f);
    house.scene.StepSeconds(2.0f);
    EXPECT_LT(EyeToCamera(house, "LeftEye"), 1.0f);
    EXPECT_LT(EyeToCamera(house, "RightEye"), 1.0f);

    house.player.SetInBox(true);
    house.scene.StepSeconds(2.0f);
    // The rest pose is relative to the head, so the local rotation is compared; a world rotation
    // would also change with her body.
    const engine::Node& eye = *house.scene.Find("/Granny/Hips/Spine/Chest/Neck/Head/LeftEye");
    EXPECT_LT(engine::AngleBetween(eye.GetTransform().LocalRotation(), house.granny.leftEyeRot), 0.5f)
        << "back at rest although she faces the camera";
}

TEST(GrannyEyes, StayAtRestWhenTheCameraIsOutsideFortyDegrees) {
    granny_test::Layout layout;
    // With her facing along +Z, (3, 0, 1) lies about 72 degrees to the side, well past the 40
    // degree limit.
    layout.cat = {3.0f, 0.0f, 1.0f};  // far to her side
    House house(layout);
    house.HoldStill();
    house.scene.StepSeconds(2.0f);
    const engine::Node& eye = *house.scene.Find("/Granny/Hips/Spine/Chest/Neck/Head/LeftEye");
    EXPECT_LT(engine::AngleBetween(eye.GetTransform().LocalRotation(), house.granny.leftEyeRot), 0.01f);
}

namespace {
// One row of the look-at table: the two flags and the animator state put on her, and whether her
// head should turn. The rows show that neither flag is enough alone, while FistThreat turns her
// head with both flags off.
struct LookAtCase {
    const char* name;
    bool chasingCat;
    bool catSpotted;
    const char* state;
    bool looks;
};
class GrannyLookAt : public ::testing::TestWithParam<LookAtCase> {};

// The head's angle to the look point.
float HeadToLookPoint(House& house) {
    const engine::Transform& head = *house.animator.GetBoneTransform(engine::HumanBone::Head);
    return engine::AngleBetween(head.Forward(), house.scene.Find("/Cat/LookPoint")->GetTransform().Position() -
                                                    head.Position());
}
}  // namespace

TEST_P(GrannyLookAt, TurnsHerHeadOnlyWhileChasingASpottedCatOrShakingHerFist) {
    const LookAtCase& c = GetParam();
    granny_test::Layout layout;
    layout.cat = {2.5f, 0.0f, 2.5f};  // 45 degrees to her left, on the floor
    House house(layout);
    house.HoldStill();
    // The baseline has to be read before the flags and the state are set, as the rows without a
    // look expect the head to keep this angle.
    const float before = HeadToLookPoint(house);
    house.granny.chasingCat = c.chasingCat;  // calm, so nothing else in her step moves her
    house.granny.catSpotted = c.catSpotted;
    house.animator.Play(c.state);
    house.scene.Step(5);
    if (c.looks) {
        EXPECT_LT(HeadToLookPoint(house), 2.0f) << c.name;
    } else {
        EXPECT_NEAR(HeadToLookPoint(house), before, 0.5f) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, GrannyLookAt,
                         ::testing::Values(LookAtCase{"calm", false, false, "Idle", false},
                                           LookAtCase{"investigating", true, false, "Idle", false},
                                           LookAtCase{"remembering a cat", false, true, "Idle", false},
                                           LookAtCase{"chasing", true, true, "Idle", true},
                                           LookAtCase{"fist threat", false, false, "FistThreat", true}),
                         [](const auto& param) {
                             std::string name = param.param.name;
                             // GoogleTest rejects parameterized test names with spaces, so
                             // "remembering a cat" becomes "remembering_a_cat". The names must
                             // also stay unique after the replacement.
                             for (char& ch : name) if (ch == ' ') ch = '_';
                             return name;
                         });
