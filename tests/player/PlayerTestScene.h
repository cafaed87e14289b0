// SPDX-License-Identifier: MIT
#pragma once
#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterMover.h"
#include "engine/render/Camera.h"
#include "engine/scene/Assets.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Scene.h"
#include "game/objects/ActionObject.h"
#include "game/player/CatPlayer.h"
#include "game/player/FirstPersonController.h"
#include "game/player/TovrinInputs.h"

namespace player_test {

inline constexpr int kGroundLayer = 11;
inline constexpr int kPlayerLayer = 8;

// An action object that counts how often it was acted on.
struct CountingAction final : game::ActionObject {
    int acts = 0;  // ActWithObject calls so far
    void ActWithObject() override { ++acts; }
    static const engine::FieldTable& Fields() {
        static const engine::FieldTable table =
            engine::FieldTable::Of<CountingAction>().Inherit(game::ActionObject::Fields()).Build();
        return table;
    }
};

inline void RegisterTestKinds() { engine::ComponentRegistry::Add<CountingAction>("CountingAction"); }

inline engine::Node& Floor(engine::Scene& s, engine::Vec3 size = {40.0f, 1.0f, 40.0f}) {
    engine::Node& floor = s.CreateNode("Floor");
    floor.SetLayer(kGroundLayer);
    floor.GetTransform().SetPosition({0.0f, -0.5f, 0.0f});
    floor.AddComponent<engine::BoxCollider>().size = size;
    return floor;
}

// The cat's body with the controller at its defaults (a capsule 2 tall), its input record and state, the
// camera target at eye height with the main camera on it, and the paws' state machine from content.
inline game::FirstPersonController& Cat(engine::Scene& s, engine::Vec3 position = {0.0f, 0.0f, 0.0f}) {
    engine::Node& cat = s.CreateNode("Cat");
    cat.SetLayer(kPlayerLayer);
    cat.GetTransform().SetPosition(position);
    auto& mover = cat.AddComponent<engine::CharacterMover>();
    mover.center = {0.0f, 1.0f, 0.0f};
    cat.AddComponent<game::TovrinInputs>();
    auto& player = cat.AddComponent<game::CatPlayer>();
    player.catLegsMesh = &s.CreateNode("Legs", &cat);
    player.fishPos = &s.CreateNode("FishPos", &cat);
    auto& controller = cat.AddComponent<game::FirstPersonController>();
    controller.GroundLayers = engine::Layers::Bit(kGroundLayer);
    engine::Node& target = s.CreateNode("CameraTarget", &cat);
    target.GetTransform().SetLocalPosition({0.0f, 1.6f, 0.0f});
    controller.CameraTarget = &target;
    engine::Node& eyes = s.CreateNode("Eyes", &target);
    eyes.SetTag("MainCamera");
    eyes.AddComponent<engine::Camera>();
    engine::Node& paws = s.CreateNode("Paws", &target);
    auto& animator = paws.AddComponent<engine::Animator>();
    std::string error;
    animator.controller = engine::Assets::Get<engine::AnimatorController>("anim/cat_paws", error);
    controller.pawsAnimator = &animator;
    return controller;
}

// A box the cat can act on, `size` wide, at `position`.
inline CountingAction& ActionBox(engine::Scene& s, const std::string& name, engine::Vec3 position,
                                 float size = 0.4f) {
    engine::Node& node = s.CreateNode(name);
    node.GetTransform().SetPosition(position);
    node.AddComponent<engine::BoxCollider>().size = engine::Vec3{size};
    return node.AddComponent<CountingAction>();
}

}  // namespace player_test
