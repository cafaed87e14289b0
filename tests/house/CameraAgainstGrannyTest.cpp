// SPDX-License-Identifier: MIT
// A cat that jumps at the granny sees her from outside: the eye never ends up inside her head, nor the near
// plane inside any collider of her body (or of anything else), from any side, at her face, chest and
// shoulders, walking or sprinting, looking ahead or up, with her standing or coming at the cat.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <cmath>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Math.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Model.h"
#include "game/granny/GrannySandbox.h"
#include "game/player/TovrinInputs.h"
#include "tests/house/HouseScene.h"

using engine::Vec3;
using house_tests::HouseScene;

namespace {

struct Leap {
    const char* name;
    float side;   // degrees round her from straight in front
    float apart;  // metres from her feet the cat starts
    bool sprint;
    float
        lookUp;   // degrees a second of look held for a third of a second before the run, tilting the view up
    bool chased;  // she comes at the cat with her pan while it jumps at her
};

void PrintTo(const Leap& leap, std::ostream* out) {
    *out << leap.name;
}

const Leap kLeaps[] = {
    {"front_walk", 0.0f, 1.2f, false, 0.0f, false},
    {"front_sprint", 0.0f, 1.6f, true, 0.0f, false},
    {"front_look_up", 0.0f, 1.0f, false, 60.0f, false},
    {"side", 90.0f, 1.2f, true, 30.0f, false},
    {"behind", 180.0f, 1.2f, true, 30.0f, false},
    {"shoulder", 40.0f, 0.9f, false, 60.0f, false},
    {"chased_front", 0.0f, 2.0f, false, 30.0f, true},
    {"chased_sprint", 0.0f, 2.5f, true, 60.0f, true},
    // At her chest and over her shoulders, from either side, in front and behind.
    {"chest", 0.0f, 0.8f, false, 20.0f, false},
    {"chest_sprint", 15.0f, 1.4f, true, 10.0f, false},
    {"shoulder_right", -40.0f, 0.9f, false, 45.0f, false},
    {"shoulder_sprint", 40.0f, 1.2f, true, 60.0f, false},
    {"shoulder_behind", 140.0f, 0.9f, false, 50.0f, false},
    {"shoulder_chased", 35.0f, 1.8f, true, 45.0f, true},
};

class CameraAgainstGranny : public ::testing::TestWithParam<Leap> {};

}  // namespace

TEST_P(CameraAgainstGranny, TheEyeStaysOutsideHerHeadAndEveryCollider) {
    const Leap& leap = GetParam();
    HouseScene scene("SandboxScene");
    ASSERT_TRUE(scene.loaded);
    // She stands in her calm stance on the open floor of the living room while the cat comes at her.
    engine::Node& granny = *scene.Find("/Cast/Granny");
    // Her sandbox ways start as in the game (standing, only her head collider is on: the cat walks through
    // the rest of her), then hold still.
    auto& her_ways = *granny.GetComponent<game::GrannySandbox>();
    scene.Step(1);
    her_ways.SetEnabled(false);
    granny.GetTransform().SetPosition({2.6f, 0.0f, 1.4f});
    scene.Step(2);
    const engine::Transform& her = granny.GetTransform();
    const Vec3 feet = her.Position();
    Vec3 front = her.Forward();
    front.y = 0.0f;
    front = glm::normalize(front);
    const Vec3 from = engine::EulerDegrees(0.0f, leap.side, 0.0f) * front;

    engine::Node& cat = *scene.Find("/Player/PlayerCat");
    cat.GetTransform().SetPosition(feet + from * leap.apart + Vec3{0.0f, 0.05f, 0.0f});
    cat.GetTransform().SetRotation(engine::LookRotation(-from));
    auto& inputs = *cat.GetComponent<game::TovrinInputs>();
    inputs.LookInput({0.0f, -leap.lookUp});
    scene.Step(20);
    inputs.LookInput({0.0f, 0.0f});

    const engine::Camera& camera = *scene.Find<engine::Camera>("/Player/MainCamera");
    // The near plane's corners are this far from the eye on the widest phone (19.5:9); a sphere this big
    // clear of her keeps the whole near plane out of her too.
    constexpr float kWidest = 19.5f / 9.0f;
    const float halfHeight = camera.nearClipPlane * std::tan(glm::radians(camera.fieldOfView) * 0.5f);
    const float halfWidth = halfHeight * kWidest;
    const float reach = std::sqrt(camera.nearClipPlane * camera.nearClipPlane + halfHeight * halfHeight +
                                  halfWidth * halfWidth);
    // Inside her head is the near plane within the box of one of the parts drawn on her head (head, face,
    // brows, eyes); each box is bigger than the round shape drawn in it, so this is stricter than what shows.
    const std::vector<engine::MeshRenderer*> parts = scene.Find("/Cast/Granny/Hips/Spine/Chest/Neck/Head")
                                                         ->GetComponentsInChildren<engine::MeshRenderer>();
    auto inHer = [&](Vec3 at) -> const char* {
        for (const engine::MeshRenderer* part : parts) {
            if (!part->model || !part->IsEnabled() || !part->GetNode().IsActiveInHierarchy()) continue;
            const Vec3 local = part->GetNode().GetTransform().InverseTransformPoint(at);
            const Vec3 nearest = glm::clamp(local, part->model->boundsMin, part->model->boundsMax);
            if (glm::distance(local, nearest) < reach) return part->GetNode().Name().c_str();
        }
        return nullptr;
    };
    // The near plane inside a collider: any collider but the cat's own within `reach` of the eye, her body's
    // colliders included though they are off while she stands (they are switched on for the look only).
    engine::PhysicsWorld& world = engine::Physics::World(scene.GetScene());
    const engine::Node& self = *scene.Find("/Player/PlayerCat");
    auto inCollider = [&](Vec3 at) -> std::string {
        std::vector<engine::Collider*> off;
        for (engine::Collider* collider : granny.GetComponentsInChildren<engine::Collider>()) {
            if (!collider->IsEnabled()) off.push_back(collider);
        }
        for (engine::Collider* collider : off) collider->SetEnabled(true);
        std::vector<engine::Collider*> found;
        world.OverlapSphere(at, reach, found);
        for (engine::Collider* collider : off) collider->SetEnabled(false);
        for (const engine::Collider* collider : found) {
            const engine::Node* node = &collider->GetNode();
            while (node && node != &self) node = node->Parent();
            if (!node) return collider->GetNode().Path();
        }
        return {};
    };
    const Vec3 chest =
        granny.GetComponent<engine::Animator>()->GetBoneTransform(engine::HumanBone::Chest)->Position();
    ASSERT_FALSE(inCollider(chest + Vec3{0.0f, 0.1f, 0.0f}).empty()) << "her chest's collider is not found";
    const Vec3 head =
        granny.GetComponent<engine::Animator>()->GetBoneTransform(engine::HumanBone::Head)->Position();
    ASSERT_TRUE(inHer(head) != nullptr) << "her head is not found where it is";

    if (leap.chased) {
        her_ways.SetEnabled(true);
        her_ways.ChasePlayerCat();
    }
    inputs.MoveInput({0.0f, 1.0f});
    inputs.SprintInput(leap.sprint);
    float nearest = 1e6f;
    for (int frame = 0; frame < 150; ++frame) {
        inputs.JumpInput(frame % 40 < 3);  // jumps again and again as it presses on
        scene.Step();
        const Vec3 eye = scene.Find("/Player/MainCamera")->GetTransform().Position();
        nearest = std::min(nearest, glm::distance(Vec3{eye.x, 0.0f, eye.z}, Vec3{feet.x, 0.0f, feet.z}));
        const std::string collider = inCollider(eye);
        ASSERT_EQ(collider, "") << leap.name << ": the near plane is inside " << collider << " at frame "
                                << frame << ", " << eye.x << " " << eye.y << " " << eye.z;
        const char* part = inHer(eye);
        ASSERT_EQ(part, nullptr) << leap.name << ": the eye is inside her head's " << part << " at frame "
                                 << frame << ", " << eye.x << " " << eye.y << " " << eye.z;
    }
    EXPECT_LT(nearest, 0.6f) << leap.name << ": the cat never reached her";
}

INSTANTIATE_TEST_SUITE_P(House, CameraAgainstGranny, ::testing::ValuesIn(kLeaps),
                         [](const ::testing::TestParamInfo<Leap>& param) {
                             return std::string(param.param.name);
                         });
