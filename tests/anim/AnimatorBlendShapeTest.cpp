// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Model.h"
#include "tests/anim/HumanoidRig.h"
#include "tests/support/FaceModel.h"
#include "tests/support/SceneFixture.h"

using engine::Animator;
using engine::MeshRenderer;
using engine::Vec3;
using testing_support::BuildHumanoid;
using testing_support::MouthHeight;
using testing_support::SceneFixture;

namespace {

// The face with blend shape 0 ("Open") stretching the mouth and 1 ("Frown") pulling it down.
std::shared_ptr<engine::Model> Face() {
    // Only Frown is listed here, yet the clips address it as index 1, so the Open shape that
    // FaceModel brings has to stay first.
    return testing_support::FaceModel(
        {{"Frown", {{"mouth", engine::PartPose{{0.0f, -0.1f, 0.25f}, engine::kIdentity, Vec3{1.0f}}}}}});
}

// Registers the clips before the controller that names them. BuildHumanoid refers to the
// controller by name as well, so this has to run before the scene is built.
void FaceClips() {
    testing_support::ClipFromText("tests/face_calm", R"({"length": 1,
        "blendShapes": [{"renderer": "Hips/Spine/Chest/Neck/Head/Face", "index": 1,
                         "weight": [{"time": 0, "value": 0}]}]})");
    // Shape 0 climbs from 0 to 100 over the clip's second while the frown is held at 60. The third
    // track names a node the rig lacks, for the missing-renderer test.
    testing_support::ClipFromText("tests/face_shout", R"({"length": 1,
        "blendShapes": [{"renderer": "Hips/Spine/Chest/Neck/Head/Face", "index": 0,
                         "weight": [{"time": 0, "value": 0}, {"time": 1, "value": 100}]},
                        {"renderer": "Hips/Spine/Chest/Neck/Head/Face", "index": 1,
                         "weight": [{"time": 0, "value": 60}]},
                        {"renderer": "Hips/Spine/Chest/Neck/Head/NoFaceHere", "index": 0,
                         "weight": [{"time": 0, "value": 100}]}]})");
    testing_support::ControllerFromText("tests/face", R"({
        "parameters": [{"name": "Shout", "type": "trigger"}],
        "layers": [{"states": [{"name": "Calm", "clip": "tests/face_calm"},
                               {"name": "Shout", "clip": "tests/face_shout", "loop": false}],
                    "transitions": [{"from": "Calm", "to": "Shout",
                                     "conditions": [{"parameter": "Shout", "mode": "if"}], "duration": 0.5}]}]})");
}

// Member order matters: face is built first because the scene's setup reads it through this, and
// the two references below are looked up in the finished scene.
struct BlendShapeTracks : ::testing::Test {
    // The comma operator runs FaceClips for its effect, then yields Face().
    std::shared_ptr<engine::Model> face = (FaceClips(), Face());
    SceneFixture scene{[this](engine::Scene& s) {
        BuildHumanoid(s, "Granny", {0.0f, 0.0f, 0.0f}, "tests/face");
        engine::Node& node = s.CreateNode("Face", s.Find("/Granny/Hips/Spine/Chest/Neck/Head"));
        auto& renderer = node.AddComponent<MeshRenderer>();
        renderer.model = face;
        renderer.blendShapeWeights = {0.0f, 20.0f};  // a face set in content, kept as the rest
    }};
    Animator& animator = *scene.Find<Animator>("/Granny");
    MeshRenderer& renderer = *scene.Find<MeshRenderer>("/Granny/Hips/Spine/Chest/Neck/Head/Face");
};

}  // namespace

TEST_F(BlendShapeTracks, AClipDrivesTheWeightsByRendererAndIndex) {
    scene.Step();
    EXPECT_FLOAT_EQ(renderer.GetBlendShapeWeight(0), 0.0f);
    EXPECT_FLOAT_EQ(renderer.GetBlendShapeWeight(1), 0.0f) << "the calm clip holds the frown at 0";
    // Starts Shout at half its length, where the weight is 50; the single step then adds 100 per
    // second times the step.
    animator.Play("Shout", 0, 0.5f);
    scene.Step();
    EXPECT_NEAR(renderer.GetBlendShapeWeight(0), 50.0f + 100.0f * SceneFixture::kStep, 0.5f);
    EXPECT_FLOAT_EQ(renderer.GetBlendShapeWeight(1), 60.0f);
    // The weights change the mesh: the mouth stands open to half its stretch.
    EXPECT_NEAR(MouthHeight(renderer.MorphedMesh(0)),
                0.02f * (1.0f + 3.0f * renderer.GetBlendShapeWeight(0) / 100.0f), 1e-3f);
    // A second from about 0.5 runs past the end; Shout does not loop, so shape 0 stays at 100 and
    // the mouth is 0.02 * (1 + 3) = 0.08 high.
    scene.StepSeconds(1.0f);
    EXPECT_FLOAT_EQ(renderer.GetBlendShapeWeight(0), 100.0f) << "a held clip ends on its last key";
    EXPECT_NEAR(MouthHeight(renderer.MorphedMesh(0)), 0.08f, 1e-3f);
}

TEST_F(BlendShapeTracks, ACrossFadeBlendsTheWeightsAndARestWeightComesFromTheRenderer) {
    scene.Step();
    animator.SetTrigger("Shout");
    scene.StepSeconds(0.25f);
    ASSERT_TRUE(animator.IsInTransition());
    // Half way through the fade: the frown half way from the calm 0 to the shout's 60.
    EXPECT_NEAR(renderer.GetBlendShapeWeight(1), 30.0f, 3.0f);
    // Shape 0 is at about 25 in Shout by now and at its rest 0 in Calm, so the blend is near 12.5:
    // a value under 25 shows that the fade weighs it.
    EXPECT_GT(renderer.GetBlendShapeWeight(0), 0.0f);
    EXPECT_LT(renderer.GetBlendShapeWeight(0), 25.0f);

    // A state without a track for a weight the controller animates puts it back at its rest value.
    testing_support::ClipFromText("tests/face_blank", R"({"length": 1})");
    animator.controller = testing_support::ControllerFromText("tests/face_rest", R"({"layers": [{"states": [
        {"name": "Blank", "clip": "tests/face_blank"}, {"name": "Shout", "clip": "tests/face_shout"}]}]})");
    // The controller was swapped while the frown was blended; Rebind must keep the renderer's
    // original 20 as the rest and not the value in effect now.
    animator.Rebind();
    scene.Step();
    EXPECT_FLOAT_EQ(renderer.GetBlendShapeWeight(1), 20.0f) << "the rest is the weight content gave it";
}

// Play at 1.0 lands on the held end, so the weight is 100 throughout. Ten frames with the same
// missing node must give one log line.
TEST_F(BlendShapeTracks, ATrackForAMissingRendererWarnsOnceAndTheOthersPlay) {
    animator.Play("Shout", 0, 1.0f);
    scene.Step(10);
    EXPECT_EQ(scene.Log().Count("NoFaceHere"), 1);
    EXPECT_FLOAT_EQ(renderer.GetBlendShapeWeight(0), 100.0f);
}
