// SPDX-License-Identifier: MIT
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "game/story/Rival.h"
#include "tests/audio/AudioTestClips.h"
#include "tests/support/Floor.h"
#include "tests/support/RecordingGranny.h"

namespace objects_test {

using engine::Vec3;

// A rival that writes down where each mischief it was told of happened.
class RecordingRival final : public game::Rival {
public:
    std::vector<Vec3> suspends;
    int suspendStops = 0;
    void Suspend(Vec3 suspendPos) override { suspends.push_back(suspendPos); }
    void SuspendStop() override { ++suspendStops; }
};

// A clip long enough that its one-shot nodes outlive any test, so they can be counted.
inline const engine::AssetRef<engine::SoundClip>& LongClip() {
    static const engine::AssetRef<engine::SoundClip> clip = testing_support::ToneClip(30.0f, 0.2f);
    return clip;
}
inline engine::AssetRef<engine::SoundClip> OtherLongClip() {
    static const engine::AssetRef<engine::SoundClip> clip = testing_support::ToneClip(30.0f, 0.2f, 660.0f);
    return clip;
}

// One-shot sounds of `clip` playing in the scene.
inline int CountOneShots(const engine::Scene& scene, const engine::AssetRef<engine::SoundClip>& clip) {
    int count = 0;
    for (engine::AudioSource* source : scene.FindAll<engine::AudioSource>()) {
        if (source->GetNode().Name() == "One shot audio" && source->clip == clip) ++count;
    }
    return count;
}

// A box of `size` centred at `position`; static unless `mass` is above 0.
inline engine::Node& AddBox(engine::Scene& scene, const std::string& name, Vec3 position, Vec3 size,
                            float mass = 0.0f, engine::Node* parent = nullptr) {
    engine::Node& node = scene.CreateNode(name, parent);
    node.GetTransform().SetPosition(position);
    if (mass > 0.0f) node.AddComponent<engine::RigidBody>().mass = mass;
    node.AddComponent<engine::BoxCollider>().size = size;
    return node;
}

using testing_support::AddFloor;

// The recording granny of the scene, on its own node far from everything.
inline testing_support::RecordingGranny& AddGranny(engine::Scene& scene) {
    engine::Node& node = scene.CreateNode("Granny");
    node.GetTransform().SetPosition({15.0f, 0.0f, 15.0f});
    return node.AddComponent<testing_support::RecordingGranny>();
}

inline std::int64_t PhysicsSteps(engine::Scene& scene) {
    return engine::Physics::World(scene).StepCount();
}

}  // namespace objects_test

#include "engine/render/MeshRenderer.h"
#include "game/objects/FishMotion.h"
#include "game/player/CatPlayer.h"

namespace objects_test {

// The player cat's state on a body node, with its legs and the point where it holds a fish.
inline game::CatPlayer& AddCat(engine::Scene& scene, Vec3 position = Vec3{0.0f, 0.0f, -1.0f}) {
    engine::Node& cat = scene.CreateNode("Cat");
    cat.GetTransform().SetPosition(position);
    auto& player = cat.AddComponent<game::CatPlayer>();
    player.catLegsMesh = &scene.CreateNode("Legs", &cat);
    player.fishPos = &scene.CreateNode("FishPos", &cat);
    player.fishPos->GetTransform().SetLocalPosition({0.0f, 0.2f, 0.3f});
    return player;
}

// A swimming fish with a model of its own to colour.
inline engine::Node& AddFish(engine::Scene& scene, const std::string& name, engine::Node* parent,
                             Vec3 localPosition, const std::string& tag = "Untagged") {
    engine::Node& fish = scene.CreateNode(name, parent);
    fish.SetTag(tag);
    fish.GetTransform().SetLocalPosition(localPosition);
    fish.AddComponent<game::FishMotion>();
    std::string error;
    engine::Node& body = scene.CreateNode("Body", &fish);
    body.AddComponent<engine::MeshRenderer>().model =
        engine::Assets::Get<engine::Model>("models/yarn_ball", error);
    return fish;
}

}  // namespace objects_test
