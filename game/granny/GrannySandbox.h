// SPDX-License-Identifier: MIT
#pragma once
#include "engine/audio/SoundClip.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/flow/Tween.h"
#include "engine/scene/Node.h"
#include "game/granny/GrannyMechanics.h"

namespace game {

// The granny of the sandbox. She walks her routine from the start; a noise makes her angry, brings out her
// frying pan and sends her to look; once she sees the cat she chases it, and with the cat within her reach
// (near, in her sight and with open floor between them) she turns her right side away from it and strikes
// with the pan. The strike (bound to the pan coming down) closes the cat's eyes and reloads the sandbox two
// seconds later if the cat is still within her reach; a cat that has got away is missed, and she chases on.
// A chase that runs past chaseMaxTime ends in a fist threat. She remembers a
// cat she has seen, so the next noise is a chase at once, until a bump on her head knocks her out: she drops
// as a ragdoll, and twenty seconds later her body goes back over a second to where she was struck, and she
// gets up angry to look around. Debug keys: R starts a chase, N calms her at once.
//
// Her node needs an Animator, a NavAgent and a Ragdoll.
class GrannySandbox final : public GrannyMechanics {
public:
    static constexpr float kSightAngle = 85.0f;    // degrees to either side of her facing
    static constexpr float kReach = 3.2f;          // units: the approach ends and the aim begins
    static constexpr float kHitMatchStart = 0.4f;  // the strike's lunge, in the "Hit" state's normalized time
    static constexpr float kHitMatchEnd = 0.54f;
    static constexpr float kCallReach = 1.5f;      // units: she has reached the call point
    static constexpr float kLookoutTime = 6.0f;    // seconds of looking around before she calms down
    static constexpr float kAimRate = 3.0f;        // right-hand vector change per second while aiming
    static constexpr float kAimAngle = 0.1f;       // degrees: aligned
    static constexpr float kPanTime = 0.3f;        // seconds the pan takes to grow or shrink
    static constexpr float kCalmDelay = 3.0f;      // seconds of the fist threat before she calms down
    static constexpr float kReloadDelay = 2.0f;    // seconds from the strike to the reload
    static constexpr float kKnockoutTime = 20.0f;  // seconds she lies before the restore begins
    static constexpr const char* kSceneName = "SandboxScene";

    engine::Ref<engine::Node> pan;                  // the frying pan in her hand, shown while she is angry
    engine::AssetRef<engine::SoundClip> hitByPan;   // the strike's sound
    engine::AssetRef<engine::SoundClip> panWhoosh;  // the sound of a swing that misses
    engine::AssetRef<engine::SoundClip> grunt;      // her sound when knocked out
    float matchHitOffsetFloat = 0.0f;               // 0: her right hand meets the cat; 1: the hand stays

    engine::Vec3 hitDir{0.0f};  // her position to the cat's, of the last aiming frame
    bool knockout = false;      // she lies as a ragdoll

    void ChasePlayerCat() override;
    void ForceCheckForCat() override;
    void CallGranny(engine::Vec3 callPoint) override;
    void MakeGrannyAngry() override;
    void MakeGrannyNormal() override;
    void MakeGrannyKind() override;
    // A bump on her head: the knock-out, unless she already lies.
    void HitByCat() override;

    // The pan comes down. On a cat still within her reach the strike sounds, the cat's eyes close and the
    // sandbox reloads 2 s later; otherwise the pan whooshes through the air and she goes back to the chase.
    void HitByPan();
    // Through the ad gate to a fresh sandbox.
    void ReloadScene();
    // Her ragdoll on (true) or off; on, for the first time since she got up, it is the knock-out.
    void DoRagdoll(bool isRagdoll);

    GrannyMood WorkingMood() const { return grannyMood; }

    static const engine::FieldTable& Fields();

protected:
    void OnStart() override;
    void OnUpdate() override;
    engine::Vec3 LookAtTarget() const override;
    GrannyPhaseInputs PhaseInputs() const override;

private:
    void DebugKeys();
    // The sandbox's sight test: the player cat, within 85 degrees of her facing, in the ray's first hit, out
    // of the box. A sighting stamps the chase clock and is her spotted moment, if the alert has not had one.
    bool LookForCat();
    // The same test, touching nothing.
    bool SeesCat() const;
    void ChaseCat();
    void Chase();
    void Investigate();
    void Aim();
    void Strike();
    // The cat is within her reach for the strike (WithinReach at kReach).
    bool CatInReach() const { return WithinReach(*cat, kReach); }
    // The completion of the pose restore: she gets up and looks around where she lies.
    void GetUp();
    void StartPanTween(engine::Vec3 to, bool hideAtEnd);

    GrannyMood grannyMood = GrannyMood::Normal;  // her working mood; hides the contract's, which stays as set
    engine::TweenHandle _panTween;               // the pan's grow or shrink under way
};

}  // namespace game
