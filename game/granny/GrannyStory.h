// SPDX-License-Identifier: MIT
#pragma once
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/scene/Node.h"
#include "game/granny/GrannyMechanics.h"

namespace game {

// The granny of the story house. Until the house's tutorial is done she stands where the scene put her; then
// she walks her routine. A noise makes her angry and sends her to the spot to look around; a cat she sees
// there (the player's ginger cat or the rival black cat, whichever is nearer the noise) she chases, and the
// cat she catches earns a mark on the tally: the player cat she carries to catCatchedPos first, then the
// cut-scene director takes over. A chase or an investigation that runs too long ends with her calming down,
// each with its line in the development log ("MaxChasingTimeLimit", "MaxWalkingTimeLimit"). Her mood sets her
// face, her walking speed, her animations' speed (three times while angry) and the tally's "GoodMood".
// Debug keys: R starts a chase of the player cat, N calms her at once.
//
// Scene keys (besides the shared ones): "regularSpeed", "chaseSpeed" (floats, units per second: her agent's
// speed while calm and while angry), "catCatchedPos" (node path: where she holds the caught player cat, with
// its rotation), "walkToCallPointMaxTime" (float, seconds an investigation may last from the call). Her node
// needs an Animator, a NavAgent and a Ragdoll. Run-time state: walkToCallPointStartTime, _agent.
class GrannyStory final : public GrannyMechanics {
public:
    static constexpr float kSightAngle = 160.0f;   // degrees to either side of her facing
    static constexpr float kSightRange = 7.0f;     // units from the call point a cat may be seen
    static constexpr float kStopReach = 1.5f;      // units: she stops at the cat
    static constexpr float kReach = 3.2f;          // units: the approach ends
    static constexpr float kCatchReach = 1.6f;     // units: she catches the cat
    static constexpr float kCallReach = 1.5f;      // units: she has reached the call point
    static constexpr float kLookoutTime = 6.0f;    // seconds of looking around before she calms down
    static constexpr float kCalmDelay = 3.0f;      // seconds of the fist threat before she calms down
    static constexpr float kCarryTime = 0.5f;      // seconds she takes to lift the caught cat
    static constexpr float kAngrySpeed = 3.0f;     // her animations' playback speed while angry
    static constexpr float kLookPointDrop = 0.4f;  // units below lookPoint her head looks at the player cat

    float regularSpeed = 0.0f;                // agent speed while calm
    float chaseSpeed = 0.0f;                  // agent speed while angry
    engine::Ref<engine::Node> catCatchedPos;  // where she holds the caught player cat
    float walkToCallPointMaxTime = 0.0f;      // seconds an investigation may last, from the call

    double walkToCallPointStartTime = 0.0;  // game time of the last call

    void ChasePlayerCat() override;
    void ForceCheckForCat() override;
    void CallGranny(engine::Vec3 callPoint) override;
    void MakeGrannyAngry() override;
    void MakeGrannyNormal() override;
    void MakeGrannyKind() override;
    // A bump on her head: a chase of the player cat at once.
    void HitByCat() override;

    // Her ragdoll on (true) or off; nothing in the story lays her down, the scene's start switches it off.
    void DoRagdoll(bool isRagdoll);
    // Loads the first scene of the build list.
    void ReloadScene();

    // Her sight test: the player cat (out of the box) and the rival, each within 160 degrees of her facing,
    // first in the sight ray and closer than 7 to the call point. A sighting stamps the chase clock and
    // targets the cat nearer the call point (the player cat on a tie).
    bool LookForCat();

    static const engine::FieldTable& Fields();

protected:
    void OnStart() override;
    void OnUpdate() override;
    engine::Vec3 LookAtTarget() const override;
    GrannyPhaseInputs PhaseInputs() const override;
    void DrawDebug() const override;

private:
    void DebugKeys();
    void MoodStep();
    void ChaseCat();
    void Chase();
    void Investigate();
    void Catch();
    void CarryPlayerCat(engine::Node& player);
    // The player cat is the one she is after, seen, and chased with her angry face.
    void SpotPlayerCat();
    // Whether `target` is seen by the angle, the call-point distance and the sight ray of her sight test.
    bool Sees(const engine::Node& target) const;
    bool IsPlayerCat(const engine::Node* node) const;
};

}  // namespace game
