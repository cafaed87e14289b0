// SPDX-License-Identifier: MIT
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/HumanoidRagdoll.h"
#include "engine/anim/HumanoidRig.h"
#include "engine/anim/Ragdoll.h"
#include "engine/anim/Skeleton.h"
#include "engine/audio/AudioSource.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMeshSettings.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterMover.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "game/granny/GrannySandbox.h"
#include "game/objects/Radio.h"
#include "game/player/CatPlayer.h"
#include "game/player/SleepEyes.h"
#include "tests/support/SceneFixture.h"

namespace granny_test {

using engine::Vec3;

// The granny's state machine for tests: every trigger and state the behaviours use, with short cross-fades;
// "Hit" calls HitByPan when the pan comes down, half a second in.
engine::AssetRef<engine::AnimatorController> Controller();
// A face with shapes 0 and 1, and brows with shape 0.
std::shared_ptr<engine::Model> FaceModel();
std::shared_ptr<engine::Model> BrowsModel();

// Where things stand in the test house: a 24 x 24 floor with a navigation mesh, the routine points (chair
// facing +z at (-4, 0, 4), window at (4, 0, 4), couch facing -x at (4, 0, -4)), the granny at the origin
// facing +z, and the cat.
struct Layout {
    Vec3 granny{0.0f, 0.0f, 0.0f};
    float grannyYaw = 0.0f;  // degrees about +y
    Vec3 cat{0.0f, 0.0f, -6.0f};
    float actionTime = 2.0f;
    float chaseMaxTime = 4.0f;
    bool ragdollBodies = true;  // the stock humanoid ragdoll's bodies, colliders and joints
    struct Wall {
        Vec3 position;  // centre
        Vec3 size;
    };
    std::vector<Wall> walls;  // static boxes built with the house, so the navigation mesh goes round them
};

// Builds the test house into `scene`: floor, routine points, the granny (a stock humanoid with a ragdoll,
// a face, eyes, a pan in her right hand, the spotted moment's sting and mark and GrannySandbox), the cat
// (mover and CatPlayer, with the main camera at its eyes and the granny's look point), the radio and the
// sleep-eyes overlay.
void BuildHouse(engine::Scene& scene, const Layout& layout = {});

// A wall to hide behind: a static box of `size` centred at `position`.
engine::Node& AddWall(engine::Scene& scene, Vec3 position, Vec3 size);

// The test house running headless, with its pieces at hand.
struct House {
    explicit House(const Layout& layout = {})
        : scene([layout](engine::Scene& s) { BuildHouse(s, layout); }) {}

    testing_support::SceneFixture scene;
    game::GrannySandbox& granny = *scene.Find<game::GrannySandbox>("/Granny");
    engine::Animator& animator = *scene.Find<engine::Animator>("/Granny");
    engine::NavAgent& agent = *scene.Find<engine::NavAgent>("/Granny");
    engine::Ragdoll& ragdoll = *scene.Find<engine::Ragdoll>("/Granny");
    engine::Node& grannyNode = *scene.Find("/Granny");
    engine::Node& cat = *scene.Find("/Cat");
    game::CatPlayer& player = *scene.Find<game::CatPlayer>("/Cat");
    engine::Node& pan = *scene.Find("/Granny/Hips/Spine/Chest/RightUpperArm/RightLowerArm/RightHand/Pan");
    engine::AudioSource& sting = *scene.Find<engine::AudioSource>("/Granny/SpottedSting");
    engine::ParticleEmitter& mark =
        *scene.Find<engine::ParticleEmitter>("/Granny/Hips/Spine/Chest/Neck/Head/SpottedMark");

    bool InState(const char* state) const { return animator.GetCurrentStateInfo(0).IsName(state); }
    Vec3 GrannyPosition() const { return grannyNode.GetTransform().Position(); }
    // Starts the scene and holds her where she stands: the walk its start asked for is taken back.
    void HoldStill() {
        scene.Step();
        animator.ResetTrigger("walk");
        animator.Play("Idle");
    }
    // Steps frames until `done` holds (true) or `seconds` have passed (false).
    bool StepUntil(const std::function<bool()>& done, float seconds) {
        for (float t = 0.0f; t < seconds; t += testing_support::SceneFixture::kStep) {
            scene.Step();
            if (done()) return true;
        }
        return false;
    }
};

}  // namespace granny_test
