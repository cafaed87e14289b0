// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <sstream>

#include "engine/anim/Animator.h"
#include "engine/anim/Ragdoll.h"
#include "engine/anim/Skeleton.h"
#include "engine/content/ContentCheck.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/VirtualCamera.h"
#include "game/objects/FishMotion.h"
#include "game/granny/GrannyStory.h"
#include "game/objects/Hamster.h"
#include "tests/house/HouseScene.h"

using engine::Vec3;
using house_tests::HouseScene;

TEST(HouseContent, TheCheckerFindsNothingWrong) {
    // No HouseScene is made in this test, so it registers the component types itself before the
    // checker reads the content.
    app::RegisterAllComponents();
    std::ostringstream out;
    // The checker writes its findings to the stream, and they become the failure message when the
    // result is not 0.
    EXPECT_EQ(engine::RunContentCheck({engine::Paths::ContentDir().string()}, out), 0) << out.str();
}

TEST(HouseContent, BothPlayScenesHoldTheHouseAndTheirCast) {
    struct Case {
        const char* scene;
        // Whether the scene must hold the black cat. It is compared for equality below, so a cat
        // in the sandbox fails just as a missing one in the story does.
        bool rival;
    };
    for (const Case c : {Case{"SandboxScene", false}, Case{"StoryScene", true}}) {
        HouseScene scene(c.scene);
        ASSERT_TRUE(scene.loaded) << c.scene;
        for (const char* path : {"/House/RoutinePoints/KitchenChair", "/House/RoutinePoints/Window",
                                 "/House/RoutinePoints/Couch", "/House/Kitchen/Stove/Pan", "/House/Kitchen/Stove/GasKnob",
                                 "/House/Kitchen/Fridge/Door", "/House/Kitchen/Sausages", "/House/LivingRoom/TV",
                                 "/House/LivingRoom/FloorLamp", "/House/LivingRoom/FlowerPot", "/House/LivingRoom/Chandelier/Body",
                                 "/House/LivingRoom/Aquarium", "/House/LivingRoom/Hamster/Body", "/House/LivingRoom/Radio",
                                 "/House/Bedroom/LitterBox", "/House/Bedroom/Box1", "/House/Bedroom/Box2", "/Cast/Granny"}) {
            // A missing node is recorded and the loop goes on, so one run lists every path that is
            // gone from the scene.
            EXPECT_NE(scene.Find(path), nullptr) << c.scene << ": " << path;
        }
        EXPECT_EQ(scene.Find("/Cast/BlackCat") != nullptr, c.rival) << c.scene;
    }
}

TEST(HouseContent, ObjectsThatFallWaitAsKinematicBodiesUntilActedOn) {
    HouseScene scene("SandboxScene");
    ASSERT_TRUE(scene.loaded);
    for (const char* path : {"/House/LivingRoom/TV", "/House/LivingRoom/FloorLamp", "/House/LivingRoom/Chandelier/Body",
                             "/House/Kitchen/Sausages/Sausage1", "/House/Kitchen/Sausages/Sausage3"}) {
        auto* body = scene.Find<engine::RigidBody>(path);
        ASSERT_NE(body, nullptr) << path;
        // A kinematic body is not moved by gravity or contacts, which is what keeps these in place
        // until something releases them.
        EXPECT_TRUE(body->isKinematic) << path;
    }
    // The pot and the litter box are simulated from the start and must rest where they stand; the sausages hang
    // held until the bunch is knocked.
    scene.Step(60);
    // (The hamster walks its circuit on its own.)
    const char* resting[] = {"/House/LivingRoom/FlowerPot", "/House/Bedroom/LitterBox"};
    std::vector<Vec3> start;
    // The positions are taken after the 60 settling steps, so a small drop onto the floor at load
    // does not count as movement.
    for (const char* path : resting) start.push_back(scene.Find(path)->GetTransform().Position());
    scene.Step(180);
    for (std::size_t i = 0; i < start.size(); ++i) {
        const Vec3 now = scene.Find(resting[i])->GetTransform().Position();
        EXPECT_LT(glm::distance(now, start[i]), 0.03f) << resting[i] << " moved on its own";
        // Standing still proves little for a body that is held, so this makes sure that the
        // simulation was really free to move it.
        EXPECT_FALSE(scene.Find<engine::RigidBody>(resting[i])->isKinematic) << resting[i];
    }
}

TEST(HouseContent, TheFridgeDoorIsClosedAtWorldYawZero) {
    HouseScene scene("SandboxScene");
    ASSERT_TRUE(scene.loaded);
    const engine::Transform& door = scene.Find("/House/Kitchen/Fridge/Door")->GetTransform();
    // The whole world rotation is compared with identity, so a tilt fails as well as a yaw, and so
    // does a turn inherited from the fridge or the kitchen.
    EXPECT_LT(engine::AngleBetween(door.Rotation(), engine::kIdentity), 0.01f);
}

TEST(HouseContent, TheAquariumHoldsSwimmingFishAndOneBlowfish) {
    HouseScene scene("SandboxScene");
    ASSERT_TRUE(scene.loaded);
    const engine::Node* water = scene.Find("/House/LivingRoom/Aquarium/Water");
    ASSERT_NE(water, nullptr);
    int swimmers = 0;
    int blowfish = 0;
    for (const engine::Node* fish : water->Children()) {
        // Other things may hang under the water node; a child counts as a fish when it carries the
        // swimming component.
        if (!fish->GetComponent<game::FishMotion>()) continue;
        ++swimmers;
        // The tag is looked at after the component check, so a blowfish that cannot swim is not
        // counted and the test for exactly one fails. The blowfish is also one of the three
        // swimmers.
        blowfish += fish->Tag() == "FishBlow" ? 1 : 0;
    }
    EXPECT_GE(swimmers, 3);
    EXPECT_EQ(blowfish, 1);
}

TEST(HouseContent, EveryHidingBoxHasACameraInside) {
    HouseScene scene("SandboxScene");
    ASSERT_TRUE(scene.loaded);
    for (const char* box : {"/House/Bedroom/Box1", "/House/Bedroom/Box2"}) {
        const engine::Node* node = scene.Find(box);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->Tag(), "Box");
        EXPECT_NE(node->GetComponent<engine::MeshRenderer>(), nullptr) << box << " needs its own visible box";
        auto* camera = scene.Find<engine::VirtualCamera>(std::string(box) + "/BoxCamera");
        ASSERT_NE(camera, nullptr) << box;
        EXPECT_EQ(camera->priority, 0);
        // The offset is in world axes and its height is dropped below, so the camera may sit at
        // any height but must stay within 0.25 of the box's origin sideways.
        const Vec3 eye = camera->GetTransform().Position() - node->GetTransform().Position();
        EXPECT_LT(glm::length(Vec3(eye.x, 0.0f, eye.z)), 0.25f) << "the camera sits inside the box";
    }
}

TEST(HouseContent, TheGrannyHasHerBonesFaceEyesPanAndHeadTag) {
    HouseScene scene("SandboxScene");
    ASSERT_TRUE(scene.loaded);
    engine::Node* granny = scene.Find("/Cast/Granny");
    ASSERT_NE(granny, nullptr);
    auto* skeleton = granny->GetComponent<engine::Skeleton>();
    ASSERT_NE(skeleton, nullptr);
    // A bone the skeleton cannot resolve comes back as null, and the message names it.
    for (engine::HumanBone bone : {engine::HumanBone::Head, engine::HumanBone::RightHand, engine::HumanBone::RightFoot,
                                   engine::HumanBone::Hips}) {
        EXPECT_NE(skeleton->Bone(bone), nullptr) << engine::HumanBoneName(bone);
    }
    engine::Node* head = skeleton->Bone(engine::HumanBone::Head);
    EXPECT_EQ(head->Tag(), "GrannyHead");
    EXPECT_NE(head->GetComponent<engine::Collider>(), nullptr);
    // This is the height of the head bone's origin and not of the crown, so it may lie well below
    // her full height.
    const float top = head->GetTransform().Position().y;
    EXPECT_GT(top, 1.3f);
    EXPECT_LT(top, 1.6f) << "she is about 1.6 tall";

    auto* face = scene.Find<engine::MeshRenderer>("/Cast/Granny/Hips/Spine/Chest/Neck/Head/Face");
    auto* brows = scene.Find<engine::MeshRenderer>("/Cast/Granny/Hips/Spine/Chest/Neck/Head/Brows");
    ASSERT_NE(face, nullptr);
    ASSERT_NE(brows, nullptr);
    EXPECT_EQ(face->BlendShapeCount(), 2);
    // Weights are set by index, as a few lines below, so the order of the shapes is part of the
    // content: swapping them would make her look kind when she should be angry.
    EXPECT_EQ(face->model->BlendShapeIndex("Kind"), 0);
    EXPECT_EQ(face->model->BlendShapeIndex("Angry"), 1);
    EXPECT_EQ(brows->BlendShapeCount(), 1);
    // A full weight moves the face: the morph is real.
    face->SetBlendShapeWeight(1, 100.0f);
    EXPECT_TRUE(face->IsMorphed());
    // The morphed positions are compared with the model's own. A shape that exists but has empty
    // offsets would pass the count and name checks and fail here.
    EXPECT_NE(face->MorphedMesh(0).positions, face->model->submeshes[0].mesh.positions);

    EXPECT_NE(scene.Find("/Cast/Granny/Hips/Spine/Chest/Neck/Head/LeftEye"), nullptr);
    EXPECT_NE(scene.Find("/Cast/Granny/Hips/Spine/Chest/Neck/Head/RightEye"), nullptr);
    EXPECT_NE(scene.Find("/Cast/Granny/Hips/Spine/Chest/RightUpperArm/RightLowerArm/RightHand/Pan"), nullptr);
}

TEST(HouseContent, TheRivalLooksAlongTheUpAxesOfItsHeadAndEyes) {
    HouseScene scene("StoryScene");
    ASSERT_TRUE(scene.loaded);
    // Two steps let the scene pose the cat before its head and eyes are measured.
    scene.Step(2);
    const engine::Transform& cat = scene.Find("/Cast/BlackCat")->GetTransform();
    for (const char* path : {"/Cast/BlackCat/Body/Neck/HeadPivot/Head", "/Cast/BlackCat/Body/Neck/HeadPivot/Head/LeftEye",
                             "/Cast/BlackCat/Body/Neck/HeadPivot/Head/RightEye"}) {
        const engine::Node* node = scene.Find(path);
        ASSERT_NE(node, nullptr) << path;
        // The look direction of these nodes is their Up axis, not Forward. It is held to within 45
        // degrees of where the body faces, which leaves room for the pose but catches a model
        // exported with other axes.
        EXPECT_LT(engine::AngleBetween(node->GetTransform().Up(), cat.Forward()), 45.0f) << path;
    }
}

TEST(HouseContent, TheAnimatorsOfferTheirParametersAndStates) {
    HouseScene scene("StoryScene");
    ASSERT_TRUE(scene.loaded);
    // The granny's behaviour drives her animator every frame; here it is driven by hand.
    scene.Find<game::GrannyStory>("/Cast/Granny")->SetEnabled(false);
    // Each trigger, fired from another state, leads to its state.
    struct Case {
        const char* node;
        const char* from;
        const char* trigger;
        const char* state;
    };
    // Sitting has two ways out: "walk" goes through StandUp, while "walkpan" leads to WalkPan. The
    // granny's triggers are lower case and the cat's are capitalised; the names must match
    // exactly.
    const Case cases[] = {
        {"/Cast/Granny", "Idle", "walk", "Walk"},          {"/Cast/Granny", "Walk", "sit", "Sitting"},
        {"/Cast/Granny", "Walk", "fistthreat", "FistThreat"}, {"/Cast/Granny", "WalkPan", "hit", "Hit"},
        {"/Cast/Granny", "Sitting", "walkpan", "WalkPan"}, {"/Cast/Granny", "Walk", "lookout", "LookOut"},
        {"/Cast/Granny", "WalkPan", "catchcat", "CatchCat"}, {"/Cast/Granny", "Walk", "stay", "Idle"},
        {"/Cast/Granny", "Sitting", "walk", "StandUp"},
        {"/Cast/BlackCat", "IdleSit", "Walk", "Walk"},     {"/Cast/BlackCat", "Walk", "Hiss", "Hiss"},
        {"/Cast/BlackCat", "Walk", "Suspend", "Suspend"},  {"/Cast/BlackCat", "Walk", "IdleGroom", "IdleGroom"},
        {"/Cast/BlackCat", "Walk", "IdleLook", "IdleLook"}, {"/Cast/BlackCat", "Walk", "IdleSit", "IdleSit"},
    };
    for (const Case& c : cases) {
        auto* animator = scene.Find<engine::Animator>(c.node);
        ASSERT_NE(animator, nullptr) << c.node;
        // Each case is put into its starting state by force, so it does not depend on where the
        // one before it ended.
        ASSERT_TRUE(animator->Play(c.from)) << c.node << " " << c.from;
        animator->SetTrigger(c.trigger);
        // The state must be the current one after exactly 20 steps. A slower blend fails, and so
        // does a state that has already moved on, which matters for passing ones such as StandUp.
        scene.Step(20);
        EXPECT_TRUE(animator->GetCurrentStateInfo(0).IsName(c.state))
            << c.node << " from " << c.from << " after \"" << c.trigger << "\" plays " << animator->GetCurrentStateInfo(0).name;
    }
    auto* granny = scene.Find<engine::Animator>("/Cast/Granny");
    granny->Play("Idle");
    // Her mood is a bool and not a trigger: it stays set, and from Idle it must lead to the
    // crossed-arms state without any further call.
    granny->SetBool("GoodMood", false);
    scene.Step(40);
    EXPECT_TRUE(granny->GetCurrentStateInfo(0).IsName("IdleCross"));

    auto* hamster = scene.Find<engine::Animator>("/House/LivingRoom/Hamster/Model");
    ASSERT_NE(hamster, nullptr);
    // Its behaviour sets "Speed" from the body after every frame; here the animator is driven by hand.
    scene.Find<game::Hamster>("/House/LivingRoom/Hamster/Body")->SetEnabled(false);
    // The same parameter drives both directions, so the run is checked first and then the return
    // to Idle at zero.
    hamster->SetFloat("Speed", 0.6f);
    scene.Step(20);
    EXPECT_TRUE(hamster->GetCurrentStateInfo(0).IsName("Run"));
    hamster->SetFloat("Speed", 0.0f);
    scene.Step(30);
    EXPECT_TRUE(hamster->GetCurrentStateInfo(0).IsName("Idle"));
}

TEST(HouseContent, TheGrannysRagdollRidesHerPoseAndCollapsesWhenSwitchedOn) {
    HouseScene scene("SandboxScene");
    ASSERT_TRUE(scene.loaded);
    auto* ragdoll = scene.Find<engine::Ragdoll>("/Cast/Granny");
    ASSERT_NE(ragdoll, nullptr);
    // The list is taken while she is still animated, when each body must follow its bone and so be
    // kinematic.
    const std::vector<engine::RigidBody*> bodies = ragdoll->Bodies();
    EXPECT_GE(bodies.size(), 10u);
    for (const engine::RigidBody* body : bodies) EXPECT_TRUE(body->isKinematic) << body->GetNode().Name();
    EXPECT_FALSE(ragdoll->IsRagdoll());
    scene.Step(30);
    engine::Node* head = scene.Find("/Cast/Granny/Hips/Spine/Chest/Neck/Head");
    // Her head height is read after 30 steps of animation, so the fall is measured from her live
    // pose and not from the one she was loaded in.
    const float standing = head->GetTransform().Position().y;
    ragdoll->SetRagdoll(true);
    scene.Step(150);
    const float lying = head->GetTransform().Position().y;
    // With the head at 1.4 before, it must end below 0.8. A ragdoll that stiffens and stays
    // upright fails here.
    EXPECT_LT(lying, standing - 0.6f) << "she falls down";
    EXPECT_GT(lying, 0.0f) << "onto the floor, not through it";
}
