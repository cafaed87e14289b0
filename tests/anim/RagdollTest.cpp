// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/anim/HumanoidRagdoll.h"
#include "engine/anim/HumanoidRig.h"
#include "engine/anim/Ragdoll.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/anim/HumanoidRig.h"
#include "tests/support/Floor.h"
#include "tests/support/SceneFixture.h"

using engine::HumanBone;
using engine::Ragdoll;
using engine::RigidBody;
using engine::Vec3;
using testing_support::BuildHumanoid;
using testing_support::SceneFixture;

namespace {

using testing_support::AddFloor;

// A standing humanoid with the stock ragdoll, on a floor, tilted forward by `lean` degrees.
void GrannyOnAFloor(engine::Scene& scene, float lean = 0.0f) {
    AddFloor(scene);
    engine::Node& granny = BuildHumanoid(scene, "Granny", {0.0f, 0.0f, 0.0f});
    granny.GetTransform().SetEulerAngles({lean, 0.0f, 0.0f});
    // The Skeleton is already on this node, put there by BuildHumanoid. The ragdoll needs it to
    // find the bones; without one it makes no bodies.
    granny.AddComponent<Ragdoll>().humanoid = true;
}

// The lowest point of a collider's shape, world y.
float Lowest(const engine::Collider& collider) {
    const engine::Transform& t = collider.GetTransform();
    if (const auto* sphere = dynamic_cast<const engine::SphereCollider*>(&collider)) {
        // The centre goes through the node's transform but the radius is used as it is, so the
        // result holds for nodes without scale.
        return t.TransformPoint(sphere->center).y - sphere->radius;
    }
    if (const auto* capsule = dynamic_cast<const engine::CapsuleCollider*>(&collider)) {
        const Vec3 axis = capsule->direction == engine::CapsuleCollider::Axis::X   ? engine::kRight
                          : capsule->direction == engine::CapsuleCollider::Axis::Y ? engine::kUp
                                                                                   : engine::kForward;
        // The distance from the centre to the middle of each round end, as the height includes
        // both ends: a height of 1.0 with a radius of 0.2 gives 0.3.
        const float reach = capsule->height * 0.5f - capsule->radius;
        // Which end is lower depends on how the limb lies, so both are tried before the radius is
        // taken off.
        return std::min(t.TransformPoint(capsule->center + axis * reach).y,
                        t.TransformPoint(capsule->center - axis * reach).y) -
               capsule->radius;
    }
    // A cast to a reference throws on a mismatch, so a collider of another shape stops the test
    // and does not give a wrong height.
    const auto& box = dynamic_cast<const engine::BoxCollider&>(collider);
    float lowest = 1e9f;
    for (int corner = 0; corner < 8; ++corner) {
        // The three bits of the index pick the side on x, y and z: corner 5, binary 101, gives (1,
        // -1, 1). Eight indices reach the eight corners.
        const Vec3 sign{corner & 1 ? 1.0f : -1.0f, corner & 2 ? 1.0f : -1.0f, corner & 4 ? 1.0f : -1.0f};
        lowest = std::min(lowest, t.TransformPoint(box.center + sign * box.size * 0.5f).y);
    }
    return lowest;
}

// Reads fields as content would, with no node references.
class NoNodes final : public engine::FieldContext {
public:
    engine::Node* FindNode(std::string_view /*path*/) override { return nullptr; }
    // A field that reports a problem while loading fails the test, even if its loader returns
    // true.
    void Error(std::string message) override { ADD_FAILURE() << message; }
};

}  // namespace

TEST(Ragdoll, TheStockHumanoidGetsBodiesCollidersAndJointsOnItsBones) {
    SceneFixture scene([](engine::Scene& s) { GrannyOnAFloor(s); });
    auto& ragdoll = *scene.Find<Ragdoll>("/Granny");
    const std::vector<RigidBody*> bodies = ragdoll.Bodies();
    // Has to stop the test on a mismatch, because front() on an empty list is undefined.
    ASSERT_EQ(bodies.size(), 12u);
    EXPECT_EQ(&bodies.front()->GetNode(), scene.Find("/Granny/Hips")) << "hierarchy order: the hips first";
    int joints = 0;
    for (RigidBody* body : bodies) {
        EXPECT_TRUE(body->GetNode().GetComponent<engine::Collider>()) << body->GetNode().Path();
        if (body->GetNode().GetComponent<engine::Joint>()) ++joints;
    }
    // Twelve parts joined in one tree need eleven joints, one for each part except the root.
    EXPECT_EQ(joints, 11) << "every part but the hips hangs on the part above";
    for (const char* bone : {"LeftHand", "RightFoot", "Neck"}) {
        engine::Node* node =
            scene.GetScene().Find("/Granny")->GetComponent<engine::Skeleton>()->FindBone(bone);
        ASSERT_TRUE(node);
        EXPECT_FALSE(node->GetComponent<RigidBody>()) << bone << " rides on its parent";
    }
    // Nothing of the standing ragdoll starts inside another part it is not joined to: it stands still.
    scene.StepSeconds(0.2f);
    ragdoll.SetRagdoll(true);
    // Steps the physics directly and not through the scene, so exactly two fixed steps run and the
    // expected speed can be worked out.
    for (int i = 0; i < 2; ++i) scene.GetScene().System<engine::PhysicsWorld>().Step();
    // The speed that gravity alone gives in two steps. A fixed step of 0.02 s, for example, would
    // make it about 0.39 downwards. Overlapping parts would be pushed apart and show a different
    // speed.
    const Vec3 freeFall{0.0f, -9.81f * 2.0f * engine::Time::kFixedStep, 0.0f};
    for (RigidBody* body : bodies) {
        EXPECT_LT(glm::length(body->Velocity() - freeFall), 0.05f)
            << body->GetNode().Path() << " was pushed out of another";
    }
}

TEST(Ragdoll, TheSwitchHandsTheBodiesToThePhysicsAndBackWithTheAnimator) {
    SceneFixture scene([](engine::Scene& s) { GrannyOnAFloor(s); });
    auto& ragdoll = *scene.Find<Ragdoll>("/Granny");
    auto& animator = *scene.Find<engine::Animator>("/Granny");
    scene.StepSeconds(0.5f);
    EXPECT_FALSE(ragdoll.IsRagdoll());
    EXPECT_TRUE(animator.IsEnabled());
    for (RigidBody* body : ragdoll.Bodies()) EXPECT_TRUE(body->IsKinematic()) << body->GetNode().Path();

    ragdoll.SetRagdoll(true);
    EXPECT_TRUE(ragdoll.IsRagdoll());
    EXPECT_FALSE(animator.IsEnabled());
    for (RigidBody* body : ragdoll.Bodies()) EXPECT_FALSE(body->IsKinematic()) << body->GetNode().Path();
    scene.StepSeconds(1.0f);
    // Standing hips are at about 0.95, so a height below 0.8 shows that they have really dropped.
    EXPECT_LT(scene.Find("/Granny/Hips")->GetTransform().Position().y, 0.8f)
        << "the bones follow the bodies down";

    ragdoll.SetRagdoll(false);
    EXPECT_FALSE(ragdoll.IsRagdoll());
    EXPECT_TRUE(animator.IsEnabled());
    for (RigidBody* body : ragdoll.Bodies()) EXPECT_TRUE(body->IsKinematic()) << body->GetNode().Path();
    // The switch only hands the bones back; a frame has to run before the animation has posed them
    // again.
    scene.Step();
    // The animation has the bones again: the hips stand where the rig puts them, and the bodies ride along.
    engine::Node& hips = *scene.Find("/Granny/Hips");
    EXPECT_NEAR(hips.GetTransform().Position().y, 0.95f, 0.05f);
    // Long enough to notice a body left to the physics: falling freely for 0.5 s, it would drop
    // about 1.2 units.
    scene.StepSeconds(0.5f);
    EXPECT_NEAR(hips.GetTransform().Position().y, 0.95f, 0.05f) << "kinematic again, it does not fall";
    const Vec3 head = scene.Find<engine::Animator>("/Granny")->GetBoneTransform(HumanBone::Head)->Position();
    // Starts 2 units above the head bone and reaches 1 below it, so coming from above it meets the
    // head's collider before the rest of her body.
    auto hit = engine::Physics::Raycast(scene.GetScene(), head + Vec3{0.0f, 2.0f, 0.0f}, -engine::kUp, 3.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->node.Get(), scene.Find("/Granny/Hips/Spine/Chest/Neck/Head"));
    EXPECT_GT(hit->point.y, head.y) << "the head's body is on the animated head";
}

TEST(Ragdoll, AnimatedBodiesRideOnThePoseAndFallOnWithItsSpeed) {
    SceneFixture scene([](engine::Scene& s) { GrannyOnAFloor(s); });
    auto& ragdoll = *scene.Find<Ragdoll>("/Granny");
    engine::Node& granny = *scene.Find("/Granny");
    // Walked along by code at 2 units a second, as a navigation agent would.
    for (int i = 0; i < 30; ++i) {
        // Moves the root by code, so the bodies get their speed only from the bones that carry
        // them. In world space the walk goes along z whatever way she faces.
        granny.GetTransform().Translate({0.0f, 0.0f, 2.0f * SceneFixture::kStep}, engine::Space::World);
        scene.Step();
    }
    // Physics steps and frames beat against each other: a step sees one or two frames' walk.
    auto& chest = *scene.Find<RigidBody>("/Granny/Hips/Spine/Chest");
    // Copied before the switch, to have something to compare with afterwards.
    const Vec3 walking = chest.Velocity();
    EXPECT_GT(walking.z, 1.5f) << "a kinematic body moves with its bone";
    EXPECT_LT(walking.z, 3.5f);
    ragdoll.SetRagdoll(true);
    // No step runs between the two readings, so gravity has had no time to act and the speeds must
    // agree almost exactly.
    EXPECT_NEAR(glm::length(chest.Velocity() - walking), 0.0f, 1e-3f)
        << "and keeps that speed as it is handed to the physics";
}

TEST(Ragdoll, DroppedFromStandingItCollapsesOntoTheFloorInOnePiece) {
    // The lean of 4 degrees puts her off balance, so that she topples and does not stay upright on
    // stiff legs.
    SceneFixture scene([](engine::Scene& s) { GrannyOnAFloor(s, 4.0f); });
    auto& ragdoll = *scene.Find<Ragdoll>("/Granny");
    ragdoll.SetRagdoll(true);
    engine::Node& hips = *scene.Find("/Granny/Hips");
    const auto joints = scene.Find("/Granny")->GetComponentsInChildren<engine::Joint>();
    // With an empty list the loops over the joints would check nothing and the gaps would pass at
    // 0.
    ASSERT_EQ(joints.size(), 11u);
    float worstGap = 0.0f;
    float lowest = 1e9f;
    for (int frame = 0; frame < 300; ++frame) {
        scene.Step();
        for (const engine::Joint* joint : joints) {
            // The two anchors are the same point of the joint, seen from either body, so the
            // distance between them is how far the joint has been pulled apart. The worst value
            // over the whole fall is kept.
            worstGap = std::max(worstGap, glm::length(joint->WorldAnchor() - joint->WorldConnectedAnchor()));
        }
        for (RigidBody* body : ragdoll.Bodies()) {
            for (const engine::Collider* collider : body->GetNode().GetComponents<engine::Collider>()) {
                // Measured in every frame, since a part that sank through the floor and was pushed
                // out again would look right at the end.
                lowest = std::min(lowest, Lowest(*collider));
            }
        }
    }
    // The blow of the landing stretches the joints and presses parts into the floor for a few steps at the
    // fixed step's rate; at rest every part lies on the floor and every limb sits on its joint.
    EXPECT_GT(lowest, -0.06f) << "no part went through the floor";
    EXPECT_LT(worstGap, 0.1f) << "no limb came off its joint";
    EXPECT_LT(hips.GetTransform().Position().y, 0.3f) << "the hips end near the floor";
    EXPECT_GT(hips.GetTransform().Position().y, 0.0f);
    EXPECT_LT(scene.Find<engine::Animator>("/Granny")->GetBoneTransform(HumanBone::Head)->Position().y, 0.4f)
        << "the head ends near the floor too: she lies, not sits";
    // From here on the state after the last frame is checked, with tighter limits than for the
    // fall: 0.01 into the floor where 0.06 was allowed, and 0.015 of gap where 0.1 was.
    for (RigidBody* body : ragdoll.Bodies()) {
        for (const engine::Collider* collider : body->GetNode().GetComponents<engine::Collider>()) {
            EXPECT_GT(Lowest(*collider), -0.01f) << body->GetNode().Path() << " lies below the floor";
        }
        EXPECT_LT(glm::length(body->Velocity()), 0.1f) << body->GetNode().Path() << " still moving";
    }
    for (const engine::Joint* joint : joints) {
        EXPECT_LT(glm::length(joint->WorldAnchor() - joint->WorldConnectedAnchor()), 0.015f)
            << joint->GetNode().Path() << " at rest";
    }
    // Bones without a body keep their place on their parents.
    engine::Node& foot = *scene.Find("/Granny/Hips/LeftUpperLeg/LeftLowerLeg/LeftFoot");
    // The foot has no body of its own, so its offset from the lower leg must still be the rig's
    // 0.43 after the fall.
    EXPECT_NEAR(glm::length(foot.GetTransform().LocalPosition()), 0.43f, 1e-4f);
}

TEST(Ragdoll, ContentSetsTheHumanoidsWeightAndSize) {
    SceneFixture scene([](engine::Scene& s) {
        AddFloor(s);
        engine::Node& granny = BuildHumanoid(s, "Granny", {0.0f, 0.0f, 0.0f});
        auto& ragdoll = granny.AddComponent<Ragdoll>();
        const engine::FieldTable& fields = Ragdoll::Fields();
        NoNodes context;
        const nlohmann::json content = {{"humanoid", true}, {"totalMass", 80.0f}, {"legRadius", 0.09f}};
        // Goes through the field table by key, the way content is read, so a renamed field or one
        // not open to content fails here. Setting the members directly would not show that.
        for (const auto& [key, value] : content.items()) {
            const engine::Field* field = fields.Find(key);
            // An ASSERT returns from the function it stands in, which here is the lambda: the
            // remaining keys are skipped, but the test body below still runs.
            ASSERT_TRUE(field && field->config) << key;
            EXPECT_TRUE(field->load(ragdoll, value, context)) << key;
        }
    });
    float mass = 0.0f;
    // The total is shared out over the bodies, so it is their sum that has to come to 80; rounding
    // in the shares calls for a small tolerance.
    for (RigidBody* body : scene.Find<Ragdoll>("/Granny")->Bodies()) mass += body->mass;
    EXPECT_NEAR(mass, 80.0f, 1e-3f);
    EXPECT_FLOAT_EQ(scene.Find<engine::CapsuleCollider>("/Granny/Hips/LeftUpperLeg")->radius, 0.09f);
}

TEST(Ragdoll, HumanoidWithoutASkeletonWarnsOnceAndHasNoBodies) {
    SceneFixture scene([](engine::Scene& s) {
        engine::Node& root = s.CreateNode("Statue");
        // Calls the engine's rig builder and not BuildHumanoid, which would add the Skeleton that
        // this test needs to do without.
        engine::BuildHumanoidRig(s, root);
        root.AddComponent<Ragdoll>().humanoid = true;
    });
    scene.StepSeconds(0.2f);
    // Several frames have run by now, so a count of 1 also shows that the warning is not repeated
    // in each of them.
    EXPECT_EQ(scene.Log().Count("anim: Ragdoll on /Statue"), 1);
    EXPECT_TRUE(scene.Find<Ragdoll>("/Statue")->Bodies().empty());
    // Building directly on the node reports 0 parts as well, so the empty list does not depend on
    // the component.
    EXPECT_EQ(engine::BuildHumanoidRagdoll(*scene.Find("/Statue")), 0);
}

TEST(Ragdoll, ItsBodiesAndJointsCanGoInAnyOrder) {
    // A dynamic ragdoll lying on the floor loses a body, then a joint, then the whole character; nothing of
    // Bullet may outlive the component that made it.
    SceneFixture scene([](engine::Scene& s) { GrannyOnAFloor(s); });
    auto& ragdoll = *scene.Find<Ragdoll>("/Granny");
    ragdoll.SetRagdoll(true);
    scene.StepSeconds(0.5f);
    RigidBody* chest = scene.Find<RigidBody>("/Granny/Hips/Spine/Chest");
    ASSERT_NE(chest, nullptr);
    // The chest is in the middle of the tree, so the joints of the parts that hang on it lose the
    // body they are connected to.
    chest->Destroy();
    // The physics runs on after each removal, because a joint that still pointed to a removed body
    // would only show up when it is stepped.
    scene.StepSeconds(0.2f);
    // Collected after the chest has gone, so the list holds no pointer to a joint that went with
    // it.
    auto joints = scene.Find("/Granny")->GetComponentsInChildren<engine::Joint>();
    ASSERT_FALSE(joints.empty());
    joints.front()->Destroy();
    scene.StepSeconds(0.2f);
    // Takes the bodies and joints that are left in one go, while the ragdoll is still dynamic.
    scene.Find("/Granny")->Destroy();
    scene.StepSeconds(0.2f);
    EXPECT_EQ(scene.Find("/Granny"), nullptr);
}
