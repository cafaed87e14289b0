// SPDX-License-Identifier: MIT
#include <benchmark/benchmark.h>

#include <string>

#include "app/Register.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/anim/HumanoidRagdoll.h"
#include "engine/anim/HumanoidRig.h"
#include "engine/anim/Ragdoll.h"
#include "engine/anim/Skeleton.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Scene.h"

namespace {
// What a granny's behaviour does in each IK pass: look at the player.
class LookAtPoint final : public engine::Component {
public:
    engine::Vec3 point{0.0f, 1.5f, 4.0f};

private:
    void OnAnimatorIk(int /*layer*/) override {
        auto* animator = GetComponent<engine::Animator>();
        animator->SetLookAtWeight(1.0f, 0.3f, 1.0f, 0.0f, 0.5f);
        animator->SetLookAtPosition(point);
    }
};

// Ten humanoids on the example controller, walking, running or idling in turn, each looking at a point.
struct Crowd {
    engine::Scene scene;
    std::vector<engine::Animator*> animators;
    Crowd() {
        app::RegisterAllComponents();
        std::string error;
        auto controller = engine::Assets::Get<engine::AnimatorController>("anim/humanoid", error);
        for (int i = 0; i < 10; ++i) {
            engine::Node& root = scene.CreateNode("Character" + std::to_string(i));
            root.GetTransform().SetPosition({static_cast<float>(i), 0.0f, 0.0f});
            engine::BuildHumanoidRig(scene, root);
            root.AddComponent<engine::Skeleton>();
            auto& animator = root.AddComponent<engine::Animator>();
            animator.controller = controller;
            root.AddComponent<LookAtPoint>();
            animator.SetFloat("Speed", i % 3 == 0 ? 0.0f : 1.0f);
            animator.SetBool("Run", i % 3 == 2);
            animators.push_back(&animator);
        }
        // Settle every state machine into its state before measuring.
        for (int frame = 0; frame < 60; ++frame)
            scene.System<engine::AnimationSystem>().Animate(1.0f / 60.0f);
    }
};

// One animation frame of ten characters: state machines, cross-fades, poses written to bones, IK pass with
// a look-at each.
void BM_Animate_10Characters(benchmark::State& state) {
    Crowd crowd;
    engine::AnimationSystem& system = crowd.scene.System<engine::AnimationSystem>();
    int frame = 0;
    for (auto _ : state) {
        // Every second one character changes its mind, so cross-fades are part of the mix.
        if (++frame % 60 == 0) {
            engine::Animator& animator = *crowd.animators[static_cast<std::size_t>(frame / 60 % 10)];
            animator.SetBool("Run", !animator.GetBool("Run"));
        }
        system.Animate(1.0f / 60.0f);
    }
    state.SetItemsProcessed(state.iterations() * 10);
}
BENCHMARK(BM_Animate_10Characters);

// Ten characters with the stock ragdoll on a floor; `fallen` of them lie as ragdolls, the rest ride on their
// poses as kinematic bodies.
struct RagdollCrowd {
    engine::Scene scene;
    explicit RagdollCrowd(int fallen) {
        app::RegisterAllComponents();
        engine::Node& floor = scene.CreateNode("Floor");
        floor.GetTransform().SetPosition({0.0f, -0.5f, 0.0f});
        floor.AddComponent<engine::BoxCollider>().size = {40.0f, 1.0f, 40.0f};
        for (int i = 0; i < 10; ++i) {
            engine::Node& root = scene.CreateNode("Character" + std::to_string(i));
            root.GetTransform().SetPosition({static_cast<float>(i) * 1.5f, 0.0f, 0.0f});
            root.GetTransform().SetEulerAngles({3.0f, 0.0f, 0.0f});
            engine::BuildHumanoidRig(scene, root);
            root.AddComponent<engine::Skeleton>();
            engine::BuildHumanoidRagdoll(root);
            root.AddComponent<engine::Ragdoll>().SetRagdoll(i < fallen);
        }
    }
};

// One physics step of ten ragdolls (12 bodies and 11 joints each) falling and lying on the floor.
void BM_Ragdoll_Step_10Fallen(benchmark::State& state) {
    RagdollCrowd crowd(10);
    engine::PhysicsWorld& world = crowd.scene.System<engine::PhysicsWorld>();
    for (auto _ : state) world.Step();
    state.SetItemsProcessed(state.iterations() * 10);
}
BENCHMARK(BM_Ragdoll_Step_10Fallen);

// One physics step of ten animated characters whose ragdoll bodies ride on the pose (moved each step).
void BM_Ragdoll_Step_10Animated(benchmark::State& state) {
    RagdollCrowd crowd(0);
    engine::PhysicsWorld& world = crowd.scene.System<engine::PhysicsWorld>();
    for (auto _ : state) {
        for (engine::Node* root : crowd.scene.Roots()) {
            if (root->Name() != "Floor")
                root->GetTransform().Translate({0.0f, 0.0f, 0.02f}, engine::Space::World);
        }
        world.Step();
    }
    state.SetItemsProcessed(state.iterations() * 10);
}
BENCHMARK(BM_Ragdoll_Step_10Animated);
}  // namespace
