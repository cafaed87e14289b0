// SPDX-License-Identifier: MIT
#pragma once
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/nav/NavAgent.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/scene/FieldTable.h"
#include "engine/scene/Node.h"
#include "game/story/Rival.h"

namespace game {

// The rival black cat of the story house. It pads a circuit of waypoints on the navigation mesh, idling at
// each with an idle animation drawn at random; it arches and hisses at the player's cat while that cat is
// near, turning to face it; and mischief close by freezes it in suspense (its suspense animation and
// particles) until the granny calms down or a cut scene ends, while she may find it there and blame it. Its
// eyes follow the camera while the player's cat is in front of its head and out of its box. Until the house's
// tutorial is done it idles where it stands.
//
// Scene keys: "waypoints" (list of node paths: the circuit, in order, cyclically), "head" (node path: its up
// axis is the head's facing), "leftEye", "rightEye" (node paths: each eye's up axis is its line of sight),
// "idleTime" (float, seconds of idling, default 2), "hissDistance" (float, units: the player's cat this close
// or closer is hissed at, default 3), "hissCooldown" (float, seconds a hiss lasts at least, default 2),
// "idleAnimations" (list of trigger names, one drawn per idle; an empty list idles in whatever pose the cat
// is in), "suspenseParticle" (ParticleEmitter path). Its node needs a NavAgent, an Animator (triggers "Walk",
// "Hiss", "Suspend" and the idle triggers) and an AudioSource (the hiss). Run-time state: the rest below.
class CatOpponent final : public Rival {
public:
    enum class CatState { Walking = 0, Idling = 1, Hissing = 2, Suspending = 3 };

    static constexpr float kSuspendReach = 10.0f;  // units: mischief closer than this puts it in suspense
    static constexpr float kTurnRate = 5.0f;       // blend per second of its turn to the hissed-at cat
    static constexpr float kEyeAngle = 40.0f;  // degrees off the head's facing the player's cat is looked at
    static constexpr float kEyeRate = 50.0f;   // looking eyes' blend per fixed physics step second
    static constexpr float kEyeRestRate = 5.0f;  // resting eyes' blend per second

    // The scene's rival, the one the granny and the cut-scene director reach (also known as Rival::Instance).
    static inline CatOpponent* Instance = nullptr;

    std::vector<engine::Ref<engine::Node>> waypoints;       // the circuit
    engine::Ref<engine::Node> head;                         // up axis: where the head faces
    engine::Ref<engine::Node> leftEye;                      // up axis: its line of sight
    engine::Ref<engine::Node> rightEye;                     // up axis: its line of sight
    float idleTime = 2.0f;                                  // seconds of idling before walking on
    float hissDistance = 3.0f;                              // units
    float hissCooldown = 2.0f;                              // seconds a hiss lasts at least
    std::vector<std::string> idleAnimations;                // idle trigger names
    engine::Ref<engine::ParticleEmitter> suspenseParticle;  // shown while in suspense

    engine::Ref<engine::NavAgent> agent;           // its own, taken when the scene starts
    engine::Ref<engine::Animator> animator;        // its own, taken when the scene starts
    engine::Ref<engine::AudioSource> audioSource;  // its own: the hiss
    int currentWaypointIndex = 0;                  // the next waypoint to head for
    float idleTimer = 0.0f;                        // seconds into the current idle
    float hissTimer = 0.0f;                        // seconds into the current hiss
    engine::Quat leftEyeRot = engine::kIdentity;   // the left eye's rest local rotation
    engine::Quat rightEyeRot = engine::kIdentity;  // the right eye's rest local rotation
    CatState currentState = CatState::Walking;

    // Heads for the next waypoint of the circuit ("Walk"); nothing without waypoints.
    void MoveToNextWaypoint();
    // Idles with a random idle trigger.
    void StartIdling();
    // Stops and hisses ("Hiss", the sound).
    void StartHissing();
    // After a hiss: on to the waypoint after the one it was walking to, or idling where it arrived.
    void ResumeWalkingOrIdling();
    // Mischief at `suspendPos` closer than 10 freezes it in suspense ("Suspend", the particles).
    void Suspend(engine::Vec3 suspendPos) override;
    // Out of suspense, on to the next waypoint.
    void SuspendStop() override;

    // The eyes follow the camera this frame: the player's cat is in front of its head and out of its box.
    bool LooksAtPlayer() const;

    static const engine::FieldTable& Fields();

protected:
    void OnCreate() override;
    void OnDestroy() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnLateUpdate() override;

private:
    void TurnTowards(engine::Vec3 target);
    void Eyes();
};

}  // namespace game
