// SPDX-License-Identifier: MIT
#pragma once
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundClip.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/flow/Tween.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavPath.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Node.h"
#include "game/granny/CurrentAction.h"
#include "game/granny/Granny.h"
#include "game/granny/GrannyPhase.h"

namespace game {

// What both granny behaviours share: a humanoid on a navigation agent and an animation state machine, with a
// face that shows her mood, eyes that meet the player's, a head that turns to her target while she chases,
// footsteps, the fist-threat turn, the sight ray and the daily routine between the kitchen chair (point 0),
// the window (1) and the couch (2). It also saves and restores the pose of her ragdoll's bodies. Each
// behaviour's frame step calls the pieces in its own order.
//
// The spotted moment: the first time in an alert that her sight test sees the cat (the behaviour reports it
// with Sighted()), a sting sounds and a "!" pops up over her head, once; the alert's end makes the next
// sighting another moment.
//
// Her dumped state includes "phase", what she is doing (GrannyPhase), which the F3 debug view also shows: a
// box over her head in the phase's colour and a line to what she is after.
class GrannyMechanics : public Granny {
public:
    static constexpr float kFaceRate = 100.0f;        // blend-shape weight per second of a mood change
    static constexpr float kEyeRate = 5.0f;           // eye blend per second
    static constexpr float kEyeContactAngle = 40.0f;  // degrees between her face and the camera for contact
    static constexpr float kFistTurnRate = 5.0f;      // rotation blend per second toward the cat
    static constexpr float kSightDistance = 10.0f;    // units of the sight ray
    static constexpr float kSightAimHeight = 1.0f;    // units above a target without a collider
    static constexpr float kPointReach = 0.7f;        // units: she has arrived at a routine point
    static constexpr float kSeatTurnRate = 3.0f;      // forward-vector change per second on a seat
    static constexpr float kSitReach = 0.5f;          // units from the seat point to sit down
    static constexpr float kArmReach = 1.0f;          // units her hands (and the pan) reach past her feet
    static constexpr int kRoutinePoints = 3;          // chair, window, couch

    std::vector<engine::Ref<engine::Node>> walkPoints;  // routine points, at least 3: chair, window, couch
    float actionTime = 0.0f;                            // how long she stays at each point
    float chaseMaxTime = 0.0f;                          // how long a chase lasts after the last sighting
    engine::Ref<engine::Node> lookPoint;                // her head's target while she chases
    engine::Ref<engine::MeshRenderer> faceMesh;         // face blend shapes 0 (kind) and 1 (angry)
    engine::Ref<engine::MeshRenderer> browsMesh;        // brow blend shape 0 (angry)
    engine::Ref<engine::Node> leftEye;                  // the left eye's node
    engine::Ref<engine::Node> rightEye;                 // the right eye's node
    engine::Quat leftEyeRot = engine::kIdentity;   // the left eye's rest local rotation, taken at the start
    engine::Quat rightEyeRot = engine::kIdentity;  // the right eye's rest local rotation, taken at the start
    std::vector<engine::AssetRef<engine::SoundClip>> footstepSounds;  // one drawn per footstep
    engine::AssetRef<engine::SoundClip> hmm;                          // her sound when called to a noise
    engine::Ref<engine::AudioSource> spottedSting;     // sounds when she first sees the cat in an alert
    engine::Ref<engine::ParticleEmitter> spottedMark;  // the "!" over her head at the same moment

    bool chasingCat = false;        // an alert runs: she investigates a call point or chases a cat
    bool catSpotted = false;        // during this alert she has seen a cat
    engine::Ref<engine::Node> cat;  // the cat she targets
    bool chased = false;            // she came within reach of the cat; the approach is over
    bool aimed = false;             // the final move (catch or strike) has started
    engine::Vec3 callPoint{0.0f};   // the last noise's position; the world origin until the first call
    double chaseStartTime = 0.0;    // game time of the last sighting
    bool lookout = false;           // she looks around at the call point
    double lookoutTime = 0.0;       // game time she began looking around
    CurrentAction currentAction = CurrentAction::SittingOnChairAtKitchen;  // the routine point's kind
    int actionNumber = 0;                                                  // the routine point's index, 0..2
    float actionTimePassed = 0.0f;           // time counted at the current point
    bool onPoint = false;                    // she has arrived at the current point
    bool sitOn = false;                      // she has been told to sit down there
    std::vector<engine::Vec3> rigPositions;  // the saved pose: each body part's world position
    std::vector<engine::Quat> rigRotations;  // the saved pose: each body part's world rotation
    bool alarmRaised = false;                // this alert has had its spotted moment

    // The daily routine: walk to the current point, sit or stand there for actionTime, then on to the next.
    void IdleWalking();
    // One footstep sound at her position (bound to the footfalls of her walk).
    void PlayFootstepSound();
    // Where the sight ray aims at `target`: the middle of its collider, else a unit above its origin.
    static engine::Vec3 SightAimPoint(const engine::Node& target);

    // What she is doing, from her mood and flags (PhaseOf).
    GrannyPhase Phase() const { return PhaseOf(PhaseInputs()); }
    // The colour of `phase` in the debug view.
    static engine::Color PhaseColor(GrannyPhase phase);

    // The fields both behaviours list, after the contract's.
    static const engine::FieldTable& Fields();

protected:
    // Finds the state machine and the agent on her node and makes her the scene's granny.
    void OnCreate() override;
    // Puts back the eyes' turn (the animation writes the eyes' rest pose each step), then the look-at while
    // she chases a spotted cat or shakes her fist.
    void OnAnimatorIk(int layer) override;
    // The spotted moment, once all of the frame's sightings are in (a tap's ForceCheckForCat among them), and
    // with the debug view on, her phase over her head and a line to what she is after.
    void OnLateUpdate() override;

    // Her sight test saw the cat this frame.
    void Sighted() { _sighted = true; }

    // Where her head looks during the look-at.
    virtual engine::Vec3 LookAtTarget() const = 0;
    // Her working mood and the behaviour's own conditions; SharedPhaseInputs fills in the shared flags.
    virtual GrannyPhaseInputs PhaseInputs() const = 0;
    GrannyPhaseInputs SharedPhaseInputs(GrannyMood mood) const;
    virtual void DrawDebug() const;

    // Moves the face's three weights toward `mood`'s, by at most kFaceRate a second each.
    void MoodFace(GrannyMood mood);
    // The eyes follow the main camera while it is in front of her face and the cat is not hiding.
    void EyeContact();
    // While the fist threat plays, she turns toward the cat.
    void FistThreatTurn();
    // The sight ray at `target`: true when the first thing it meets, past her own body, is the target's own
    // object.
    bool SightRay(const engine::Node& target) const;
    bool IsOwnBody(const engine::Node& node) const;
    // `target` is within `reach` of her: nearer than `reach`, in her sight (the sight ray meets it first and,
    // the player cat, it is not in the box) and on open floor from her: her way to it on the navigation mesh
    // is no longer than `reach` and ends within kArmReach of it. A cat behind a wall is never in reach.
    bool WithinReach(const engine::Node& target, float reach) const;
    bool CanWalkUpTo(engine::Vec3 point, float reach) const;
    // Keeps the eyes' local rotations as their rest rotations (at the scene's start).
    void StoreEyeRest();
    // The base layer is playing `state`.
    bool InState(const char* state) const;
    void Fire(const char* trigger);

    // Every rigid body of her ragdoll, in the same hierarchy order each time.
    std::vector<engine::RigidBody*> BodyParts() const;
    // Bodies kinematic exactly when `isActive` is false.
    void ActivateRigidbodies(bool isActive);
    // Keeps each body part's world pose.
    void SaveRigPositions();
    // Tweens each body part back to the saved pose over kRestoreTime; the last part's position tween ends
    // with `onRestored`.
    void RestorePositions(std::function<void()> onRestored);
    static constexpr float kRestoreTime = 1.0f;  // seconds of the pose restore

    engine::Animator& Anim() const { return *_animator; }
    engine::NavAgent& Agent() const { return *_navAgent; }
    // Her node's distance to a world point.
    float DistanceTo(engine::Vec3 point) const;
    // The normalized blend of two rotations by `t` (clamped to 0..1), the short way round.
    static engine::Quat Blend(const engine::Quat& from, const engine::Quat& to, float t);

    engine::Ref<engine::Animator> _animator;  // her state machine, found on her node
    engine::Ref<engine::NavAgent> _navAgent;  // her agent, found on her node
    engine::Quat _eyeRotations[2] = {engine::kIdentity, engine::kIdentity};  // world turns eye contact gave
    bool _eyesTurned = false;                                                // eye contact has run
    bool _sighted = false;                               // her sight test saw the cat this frame
    mutable std::vector<engine::RaycastHit> _sightHits;  // the sight ray's hits, kept to spare allocations
    mutable engine::NavPath _reachPath;  // her way to the cat in the reach test, kept to spare allocations

private:
    void KeepEyes();
    void TurnToSeat(const engine::Node& point);
    void Seat(const engine::Node& point);
    void NextPoint();
};

}  // namespace game
